// Skinned glTF meshes placed in their bind pose: each vertex moved by the
// sum of its joints' matrices (the joint's global transform times its
// inverse bind matrix), each times the vertex's weight for that joint. The
// transform of the node that places the mesh plays no part, as glTF has it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "scene/gltf/gltf_matrix.h"
#include "scene/gltf/tinygltf.h"

namespace brix::gltf {

// The most JOINTS_n / WEIGHTS_n sets a primitive may have: 32 joints for a
// vertex, far more than any exporter writes.
inline constexpr int kMaxInfluenceSets = 8;

// The global transform of every node, from the nodes that list it as a
// child (the first of them, should there be several). A node on a cycle
// of parents has none.
struct NodeGlobals {
  std::vector<Matrix> matrices;  // by node
  std::vector<bool> known;       // false on a cycle
};
NodeGlobals GlobalTransforms(const tinygltf::Model& model);

// Reads an accessor as count x components values; false with a reason.
using ReadAccessor = std::function<bool(int accessor, int components, std::vector<double>& values, std::string& why)>;

// One matrix per joint of skin skinIndex: the joint's global transform
// times its inverse bind matrix (the identity when the skin has none).
// Returns the problem, or empty.
std::string JointMatrices(const tinygltf::Model& model, int skinIndex, const NodeGlobals& globals,
                          const ReadAccessor& read, std::vector<Matrix>& out);

// True when the primitive carries joints and weights (JOINTS_0, WEIGHTS_0).
bool IsSkinned(const tinygltf::Primitive& primitive);

// One bind-pose matrix per vertex of a skinned primitive of vertexCount
// vertices: every JOINTS_n / WEIGHTS_n set (four joints and weights a
// vertex) added, the weights scaled to sum to 1. Joints are unsigned bytes
// or shorts, each below the joint count; weights floats, or normalised
// unsigned bytes or shorts, none negative, and not all 0. firstVertex
// numbers the vertices in a problem, which is returned (or empty).
std::string BindPoseMatrices(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                             const std::vector<Matrix>& joints, std::size_t vertexCount, std::size_t firstVertex,
                             const ReadAccessor& read, std::vector<Matrix>& out);

}  // namespace brix::gltf
