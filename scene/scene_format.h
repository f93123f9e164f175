// Which reader a scene file needs, chosen by its content, with the file's
// extension as a hint where the content does not tell.
#pragma once

#include <string>
#include <string_view>

namespace brix {

enum class SceneFormat {
  ThreeDs,     // 3D Studio chunks, and a .3ds file that no other reader takes
  Gltf,        // glTF 2.0 JSON
  GltfBinary,  // glTF 2.0 binary (.glb)
  Obj,         // Wavefront OBJ text
  Fbx,         // Autodesk FBX, binary or ASCII (read through assimp)
  Collada,     // Collada XML (read through assimp)
  Unknown,     // none of these: the scene cannot be read
};

// The GLB magic "glTF" makes a binary glTF and a 3DS top chunk id a 3DS
// scene, whatever the extension; so does "Kaydara FBX Binary" an FBX, and
// text whose first 4 KiB hold "FBXHeaderExtension" or start with an FBX
// comment ("; FBX") an ASCII FBX, and an XML document whose first 4 KiB
// hold "<COLLADA" a Collada scene; then JSON text (a "{" first) is glTF; then
// the extensions .glb, .gltf and .obj (any letter case) choose; then text
// (UTF-8, or UTF-16 with its byte order mark) whose first statement is an
// OBJ statement is OBJ; then a file named .3ds is read as a 3DS scene.
// Anything else is Unknown.
SceneFormat DetectSceneFormat(std::string_view path, std::string_view bytes);

// The name of a scene format Brix knows by its content but does not read
// ("PLY", "STL", "3MF", "LightWave", "DirectX", "Ogre XML"), for the line
// that refuses it; empty for any other content.
std::string_view UnreadSceneFormat(std::string_view bytes);

// True for the extensions of the scene files Brix reads: .3ds, .gltf, .glb,
// .obj, .fbx and .dae, in any letter case.
bool IsSceneFileName(std::string_view path);

// The file name pattern of the scenes of the same format as path, known by
// its extension: "*.glb;*.gltf" for either glTF form, "*.obj" for OBJ,
// "*.fbx" for FBX, "*.dae" for Collada and "*.3ds" for anything else.
std::string SameFormatPattern(std::string_view path);

}  // namespace brix
