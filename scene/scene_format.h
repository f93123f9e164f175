// Which reader a scene file needs, chosen by its content, with the file's
// extension as a hint where the content does not tell.
#pragma once

#include <string>
#include <string_view>

namespace brix {

// One per row of the table of scene formats (scene/scene_formats.inc), in
// its order: ThreeDs, Gltf, Obj, Fbx, Collada; then the forms that are no
// row of their own, and Unknown.
enum class SceneFormat {
#define BRIX_SCENE_FORMAT(id, name, filterName, longName, extensions, needs, mimeTypes) id,
#include "scene/scene_formats.inc"
#undef BRIX_SCENE_FORMAT
  GltfBinary,  // glTF 2.0 binary (.glb), a form of the glTF row
  Unknown,     // none of these: the scene cannot be read
};

// Detection follows the table of scene formats (scene/scene_formats.h):
// first content that tells whatever the name (the GLB magic "glTF" a
// binary glTF, a 3DS top chunk id a 3DS scene, "Kaydara FBX Binary" or text
// whose first 4 KiB hold "FBXHeaderExtension" or start with an FBX comment
// ("; FBX") an FBX, an XML document whose first 4 KiB hold "<COLLADA" a
// Collada scene), then JSON text (a "{" first) as glTF, then the extensions
// .glb, .gltf and .obj (any letter case), then text (UTF-8, or UTF-16 with
// its byte order mark) whose first statement is an OBJ statement as OBJ,
// then a file named .3ds as a 3DS scene; within each step, the rows in the
// table's order. Anything else is Unknown. Formats are detected whether or
// not this build reads them: their backend refuses them.
SceneFormat DetectSceneFormat(std::string_view path, std::string_view bytes);

// The name of a scene format Brix knows by its content but does not read
// ("PLY", "STL", "3MF", "LightWave", "DirectX", "Ogre XML"), for the line
// that refuses it; empty for any other content.
std::string_view UnreadSceneFormat(std::string_view bytes);

// True for the extensions of the table's rows, whether this build reads
// them or not: .3ds, .gltf, .glb, .obj, .fbx and .dae, in any letter case.
bool IsSceneFileName(std::string_view path);

// The file name pattern of the scenes of the same format as path, known by
// its extension: the extensions of its row in byte order, "*.glb;*.gltf" for
// either glTF form, "*.obj" for OBJ, "*.fbx" for FBX, "*.dae" for Collada;
// those of the row whose extension is the last resort, "*.3ds", for any
// other name.
std::string SameFormatPattern(std::string_view path);

}  // namespace brix
