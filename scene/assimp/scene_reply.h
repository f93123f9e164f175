// The answer of the FBX and Collada reader that runs apart from Brix
// (brix-assimp-reader): the decoded scene, or why it cannot be read, in a
// small binary form on the child's stdout. The parent reads it as untrusted
// input, as it reads any file.
//
// Each node that carries meshes is one mesh of the scene: the geometry of
// its meshes merged in its own space (a shape, shared by every node that
// places the same meshes, so that the answer grows with the file and not
// with the placements), and where the node places it. The parent turns a
// shape into the mesh of a node when the mesh is fetched.
//
// The form, little endian: "BXAR", u32 version (3), u8 answer (0 scene,
// 1 error). An error: u8 ErrorKind, text reason. A scene: f64 unit (finite,
// above 0); u32 materials
// (text name, 3 x f32 diffuse, text texture map); u32 shapes (text material
// name, u8 usable (0 usable, 1 failed before the names of its meshes are
// checked, 2 after), for a failed one u8 ErrorKind and text reason, u32
// points of 3 x f32, u32 texture coordinates of 2 x f32, u32 corners of
// u16, three per triangle); u32 meshes (text name, u32 shape, 16 x f64 of
// the node's row-major world matrix); u8 1 when the nodes have links, u32
// nodes (text name, text parent name, with links u64 mesh and u64 parent,
// all ones for none); u32 notes (u8 kind, text name, text given, u64
// index); nothing after. A text is a u32 length and its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "scene/assimp/assimp_frame.h"
#include "scene/decoded_scene.h"

namespace brix {

inline constexpr std::uint32_t kSceneReplyVersion = 3;
// The longest name the reply carries: assimp holds none longer (aiString).
inline constexpr std::size_t kMaxReplyNameBytes = 1024;
// The longest reason of an error.
inline constexpr std::size_t kMaxReplyReasonBytes = 4096;

// A node's meshes merged: distinct points and texture coordinates in the
// node's space, in the file's units, and three corners per triangle.
struct ReplyShape {
  std::string materialName;  // the first mesh's
  Outcome usable;            // why no node placing it can be used
  bool failedBeforeNames = false;
  std::vector<Vector3> points;
  std::vector<TexCoord> texCoords;  // one per point, or none
  std::vector<std::uint16_t> corners;
};

// Where a mesh of the scene comes from: its shape, placed by the node's
// world matrix (z up, without the run's unit scale).
struct ReplyPlacement {
  std::size_t shape = 0;
  Matrix4 world = kIdentity4;
};

struct SceneReply {
  // The scene's: an error without a file when it cannot be read.
  Outcome read;
  // The size of one of the file's units in metres, as the file declares it.
  double unit = 1;
  // Materials, nodes, links and notes; the meshes by name only, usable,
  // without decodeMesh.
  DecodedScene scene;
  std::vector<ReplyShape> shapes;
  std::vector<ReplyPlacement> placements;  // one per mesh
};

// The bytes of the reply.
std::string WriteSceneReply(const SceneReply& reply);

// The reason of ReadSceneReply for an answer whose records would take more
// than memoryBudget.
inline constexpr const char* kReplyOverBudget = "it decoded to more than Brix reads from a file of its size";

// Reads the bytes of a reply into reply. Every count is checked against the
// bytes left, the bounds of decoded_scene.h and the memory its records would
// take (at most memoryBudget bytes) before anything is made of it; a corner
// must name a point of its shape, a mesh a shape, a node link a mesh and a
// node listed before it. Fails with one Malformed error (without a file)
// for any defect.
Outcome ReadSceneReply(std::string_view bytes, std::size_t memoryBudget, SceneReply& reply);

}  // namespace brix
