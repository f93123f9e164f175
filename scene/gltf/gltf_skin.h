// Skinned glTF meshes placed in their bind pose: each vertex moved by the
// sum of its joints' matrices (the joint's global transform times its
// inverse bind matrix), each times the vertex's weight for that joint. The
// transform of the node that places the mesh plays no part, as glTF has it,
// but for a vertex without weights, which stays where the node places it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "common/result.h"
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

// Reads an accessor as count x components values; fails saying why.
using ReadAccessor = std::function<Outcome(int accessor, int components, std::vector<double>& values)>;

// One matrix per joint of skin skinIndex: the joint's global transform
// times its inverse bind matrix (the identity when the skin has none).
// Fails with the problem found (Malformed, without a file).
Outcome JointMatrices(const tinygltf::Model& model, int skinIndex, const NodeGlobals& globals, const ReadAccessor& read,
                      std::vector<Matrix>& out);

// True when the primitive carries joints and weights (JOINTS_0, WEIGHTS_0).
bool IsSkinned(const tinygltf::Primitive& primitive);

// One bind-pose matrix per vertex of a skinned primitive of vertexCount
// vertices: every JOINTS_n / WEIGHTS_n set (four joints and weights a
// vertex) added, the weights scaled to sum to 1. Joints are unsigned bytes
// or shorts, each below the joint count; weights floats, or normalised
// unsigned bytes or shorts, none negative or no number. A vertex whose
// weights are all 0 is given unskinned, the transform of the mesh's node.
// firstVertex numbers the vertices in a problem, which it fails with.
Outcome BindPoseMatrices(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                         const std::vector<Matrix>& joints, const Matrix& unskinned, std::size_t vertexCount,
                         std::size_t firstVertex, const ReadAccessor& read, std::vector<Matrix>& out);

// How many vertices of a skinned primitive have weights that are all 0, by
// its WEIGHTS_n sets alone; fails where a set cannot be read.
Outcome WeightlessVertices(const tinygltf::Model& model, const tinygltf::Primitive& primitive, const ReadAccessor& read,
                           std::size_t& count);

}  // namespace brix::gltf
