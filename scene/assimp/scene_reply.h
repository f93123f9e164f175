// The answer of the FBX and Collada reader that runs apart from Brix
// (brix-assimp-reader): the decoded scene, or why it cannot be read, in a
// small binary form on the child's stdout. The parent reads it as untrusted
// input, as it reads any file.
//
// The form, little endian: "BXAR", u32 version (1), u8 answer (0 scene,
// 1 error). An error: u8 ErrorKind, text reason. A scene: u32 materials
// (text name, 3 x f32 diffuse, text texture map), u32 meshes (text name,
// text material name, u8 usable (0 usable, 1 failed before its names are
// checked, 2 after), for a failed one u8 ErrorKind and text reason, u32
// vertices of 3 x f32, u32 texture coordinates of 2 x f32, u32 faces of
// 3 x u16), u8 1 when the nodes have links, u32 nodes (text name, text
// parent name, with links u64 mesh and u64 parent, all ones for none),
// u32 notes (u8 kind, text name, text given, u64 index); nothing after.
// A text is a u32 length and its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "scene/decoded_scene.h"

namespace brix {

inline constexpr std::uint32_t kSceneReplyVersion = 1;
// The longest name the reply carries: assimp holds none longer (aiString).
inline constexpr std::size_t kMaxReplyNameBytes = 1024;
// The longest reason of an error.
inline constexpr std::size_t kMaxReplyReasonBytes = 4096;

struct SceneReply {
  // The scene's: an error without a file when it cannot be read.
  Outcome read;
  // Every mesh decoded, each with why it cannot be used (DecodedMesh::usable)
  // and no decodeMesh.
  DecodedScene scene;
  // One per mesh: its error was found before its names would be checked
  // (CheckSceneNames), which the parent does once it has named the meshes.
  std::vector<bool> failedBeforeNames;
};

// The bytes of the reply.
std::string WriteSceneReply(const SceneReply& reply);

// The reason of ReadSceneReply for an answer whose records would take more
// than memoryBudget.
inline constexpr const char* kReplyOverBudget = "it decoded to more than Brix reads from a file of its size";

// Reads the bytes of a reply into reply. Every count is checked against the
// bytes left, the bounds of decoded_scene.h and the memory its records would
// take beside what was read (at most memoryBudget bytes) before anything is
// made of it; a usable mesh must hold finite points and faces of its
// vertices, a node link must point at a mesh and at a node listed before
// it. Fails with one Malformed error (without a file) for any defect.
Outcome ReadSceneReply(std::string_view bytes, std::size_t memoryBudget, SceneReply& reply);

}  // namespace brix
