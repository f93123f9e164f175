// The half of reading FBX and Collada that runs apart from Brix, in
// brix-assimp-reader: assimp on the file's bytes, and every mesh decoded
// into the records of the scene operations as ReadAssimpScene
// (assimp_scene.h) describes them, up to the shape of each node's meshes
// (scene_reply.h) and where the node places it; what needs the scene's
// path or the run (the meshes' names, the unit scale) is the caller's.
// Nothing but the bytes is read.
#pragma once

#include <string_view>

#include "scene/assimp/scene_reply.h"
#include "scene/scene_format.h"

namespace brix {

// Decodes bytes of format (SceneFormat::Fbx or SceneFormat::Collada). A
// scene that cannot be read is a Malformed error with assimp's reason
// (OutOfMemory where memory runs out). The checks of collada_checks.h and
// fbx_counts.h are the caller's.
SceneReply DecodeAssimpScene(std::string_view bytes, SceneFormat format);

}  // namespace brix
