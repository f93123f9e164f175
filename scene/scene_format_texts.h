// The texts that name the scene formats this build reads, made from the
// table (scene/scene_formats.h) in its order, for the programs' help and
// the dialog's file filter.
#pragma once

#include <string>
#include <vector>

namespace brix {

// The formats' names: "3DS, glTF 2.0, OBJ, FBX, Collada".
std::string SceneFormatNames();

// Each format's long name with its extensions: "3D Studio .3ds", "glTF 2.0
// .gltf/.glb", "Wavefront .obj", "FBX .fbx", "Collada .dae".
std::vector<std::string> SceneFormatDescriptions();

// Those descriptions in one line: "3D Studio .3ds, glTF 2.0 .gltf/.glb,
// Wavefront .obj, FBX .fbx, Collada .dae".
std::string SceneFormatsDescribed();

// Every extension, with its dot: ".3ds, .gltf, .glb, .obj, .fbx, .dae".
std::string SceneExtensionsListed();

// The scene file dialog's filter, in the form of MFC's CFileDialog: one
// filter of every scene, one per format, then all files:
// "Scenes (*.3ds;*.gltf;...)|*.3ds;*.gltf;...|3DS files (*.3ds)|*.3ds|...|
// All Files (*.*)|*.*||".
std::string SceneFileFilter();

}  // namespace brix
