// The half of reading FBX and Collada that runs apart from Brix, in
// brix-assimp-reader: assimp on the file's bytes, and every mesh decoded
// into the records of the scene operations as ReadAssimpScene
// (assimp_scene.h) describes them, except what needs the scene's path: the
// meshes keep the names of their nodes and their names are not yet checked
// (SceneReply::failedBeforeNames says which mesh failed before that).
// Nothing but the bytes is read.
#pragma once

#include <string_view>

#include "scene/assimp/scene_reply.h"
#include "scene/scene_format.h"

namespace brix {

// Decodes bytes of format (SceneFormat::Fbx or SceneFormat::Collada), each
// position times unitScale. A scene that cannot be read is a Malformed error
// with assimp's reason (OutOfMemory where memory runs out). The checks of
// collada_checks.h and fbx_counts.h are the caller's.
SceneReply DecodeAssimpScene(std::string_view bytes, SceneFormat format, double unitScale);

}  // namespace brix
