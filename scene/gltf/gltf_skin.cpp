// Bind-pose placement of skinned glTF primitives.
#include "scene/gltf/gltf_skin.h"

#include <cmath>
#include <cstdint>

#include "common/number_format.h"

namespace brix::gltf {
namespace {

std::string Num(std::size_t n) { return FormatCount(n); }

// The accessor of a joints or weights set, checked before it is read.
Outcome CheckInfluences(const tinygltf::Model& model, int index, bool weights, std::size_t vertexCount) {
  if (index < 0 || std::size_t(index) >= model.accessors.size())
    return Error::Malformed("accessor " + FormatInt(index) + " does not exist");
  const tinygltf::Accessor& a = model.accessors[std::size_t(index)];
  const bool small = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                     a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
  if (weights ? !(a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT || (small && a.normalized))
              : !(small && !a.normalized))
    return Error::Malformed("accessor " + FormatInt(index) +
                            (weights ? " holds no joint weights" : " holds no joint indexes"));
  if (a.count != vertexCount)
    return Error::Malformed(weights ? "primitive joint weights are not one per vertex"
                                    : "primitive joints are not one per vertex");
  return {};
}

}  // namespace

NodeGlobals GlobalTransforms(const tinygltf::Model& model) {
  const std::size_t n = model.nodes.size();
  std::vector<int> parent(n, -1);
  for (std::size_t p = 0; p < n; ++p)
    for (int c : model.nodes[p].children)
      if (c >= 0 && std::size_t(c) < n && parent[std::size_t(c)] < 0 && std::size_t(c) != p)
        parent[std::size_t(c)] = int(p);
  NodeGlobals globals;
  globals.matrices.assign(n, kIdentity);
  globals.known.assign(n, false);
  // 0 not reached, 1 on the chain being walked, 2 done.
  std::vector<char> state(n, 0);
  std::vector<std::size_t> chain;
  for (std::size_t start = 0; start < n; ++start) {
    chain.clear();
    std::size_t at = start;
    bool cycle = false;
    // Up to the root, a node placed before, or a node met before.
    while (state[at] != 2) {
      if (state[at] == 1) {
        cycle = true;
        break;
      }
      state[at] = 1;
      chain.push_back(at);
      if (parent[at] < 0) break;
      at = std::size_t(parent[at]);
    }
    const bool known = !cycle && (state[at] != 2 || globals.known[at]);
    // Down the chain: each node's parent is already placed.
    for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
      const int up = parent[*node];
      if (known) {
        const Matrix local = LocalMatrix(model.nodes[*node]);
        globals.matrices[*node] = up < 0 ? local : Multiply(globals.matrices[std::size_t(up)], local);
      }
      globals.known[*node] = known;
      state[*node] = 2;
    }
  }
  return globals;
}

Outcome JointMatrices(const tinygltf::Model& model, int skinIndex, const NodeGlobals& globals, const ReadAccessor& read,
                      std::vector<Matrix>& out) {
  out.clear();
  if (skinIndex < 0 || std::size_t(skinIndex) >= model.skins.size())
    return Error::Malformed("skin " + FormatInt(skinIndex) + " does not exist");
  const tinygltf::Skin& skin = model.skins[std::size_t(skinIndex)];
  const std::string self = "skin " + FormatInt(skinIndex);
  std::vector<double> inverseBind;
  if (skin.inverseBindMatrices >= 0) {
    if (Outcome matrices = read(skin.inverseBindMatrices, 16, inverseBind); !matrices) return matrices;
    if (inverseBind.size() / 16 < skin.joints.size())
      return Error::Malformed(self + " has fewer inverse bind matrices than joints");
  }
  out.reserve(skin.joints.size());
  for (std::size_t j = 0; j < skin.joints.size(); ++j) {
    const int node = skin.joints[j];
    if (node < 0 || std::size_t(node) >= globals.matrices.size())
      return Error::Malformed(self + " names node " + FormatInt(node) + ", which does not exist");
    if (!globals.known[std::size_t(node)])
      return Error::Malformed(self + " names node " + FormatInt(node) + ", which is its own ancestor");
    Matrix bind = kIdentity;
    if (!inverseBind.empty())
      std::copy(inverseBind.begin() + std::ptrdiff_t(16 * j), inverseBind.begin() + std::ptrdiff_t(16 * j + 16),
                bind.begin());
    out.push_back(Multiply(globals.matrices[std::size_t(node)], bind));
  }
  return {};
}

bool IsSkinned(const tinygltf::Primitive& primitive) {
  return primitive.attributes.count("JOINTS_0") > 0 && primitive.attributes.count("WEIGHTS_0") > 0;
}

Outcome WeightlessVertices(const tinygltf::Model& model, const tinygltf::Primitive& primitive, const ReadAccessor& read,
                           std::size_t& count) {
  count = 0;
  auto first = primitive.attributes.find("WEIGHTS_0");
  if (first == primitive.attributes.end() || first->second < 0 || std::size_t(first->second) >= model.accessors.size())
    return Error::Malformed("accessor " + FormatInt(first == primitive.attributes.end() ? -1 : first->second) +
                            " does not exist");
  const std::size_t vertexCount = model.accessors[std::size_t(first->second)].count;
  std::vector<bool> weighted(vertexCount, false);
  std::vector<double> weights;
  for (int set = 0; set < kMaxInfluenceSets; ++set) {
    auto w = primitive.attributes.find("WEIGHTS_" + FormatInt(set));
    if (w == primitive.attributes.end() || primitive.attributes.count("JOINTS_" + FormatInt(set)) == 0) break;
    if (Outcome checked = CheckInfluences(model, w->second, true, vertexCount); !checked) return checked;
    if (Outcome readWeights = read(w->second, 4, weights); !readWeights) return readWeights;
    for (std::size_t v = 0; v < vertexCount; ++v)
      for (std::size_t k = 0; k < 4; ++k) weighted[v] = weighted[v] || weights[4 * v + k] != 0;
  }
  for (std::size_t v = 0; v < vertexCount; ++v) count += weighted[v] ? 0 : 1;
  return {};
}

Outcome BindPoseMatrices(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                         const std::vector<Matrix>& joints, const Matrix& unskinned, std::size_t vertexCount,
                         std::size_t firstVertex, const ReadAccessor& read, std::vector<Matrix>& out) {
  out.assign(vertexCount, Matrix{});
  std::vector<double> sums(vertexCount, 0.0);
  std::vector<double> indexes, weights;
  for (int set = 0;; ++set) {
    auto j = primitive.attributes.find("JOINTS_" + FormatInt(set));
    auto w = primitive.attributes.find("WEIGHTS_" + FormatInt(set));
    if (j == primitive.attributes.end() || w == primitive.attributes.end()) break;
    if (set == kMaxInfluenceSets)
      return Error::Malformed("primitive has more than " + FormatInt(kMaxInfluenceSets) + " sets of joints");
    // Checked before anything is read, so that no count reads more.
    if (Outcome checked = CheckInfluences(model, j->second, false, vertexCount); !checked) return checked;
    if (Outcome checked = CheckInfluences(model, w->second, true, vertexCount); !checked) return checked;
    if (Outcome readJoints = read(j->second, 4, indexes); !readJoints) return readJoints;
    if (Outcome readWeights = read(w->second, 4, weights); !readWeights) return readWeights;
    for (std::size_t v = 0; v < vertexCount; ++v)
      for (std::size_t k = 0; k < 4; ++k) {
        const double joint = indexes[4 * v + k], weight = weights[4 * v + k];
        if (!(joint < double(joints.size())))
          return Error::Malformed("vertex " + Num(firstVertex + v) + " uses joint " + FormatInt(std::int64_t(joint)) +
                                  " of " + Num(joints.size()));
        if (!(weight >= 0) || !std::isfinite(weight))
          return Error::Malformed("vertex " + Num(firstVertex + v) +
                                  " has a joint weight that is negative or no number");
        // A weight of 0 adds nothing, not even a NaN of 0 times infinity.
        if (weight == 0) continue;
        const Matrix& m = joints[std::size_t(joint)];
        for (std::size_t e = 0; e < 16; ++e) out[v][e] += weight * m[e];
        sums[v] += weight;
      }
  }
  for (std::size_t v = 0; v < vertexCount; ++v) {
    // A vertex without weights stays where the mesh's node places it.
    if (!(sums[v] > 0)) {
      out[v] = unskinned;
      continue;
    }
    // Weights that sum to 1 within rounding, or not at all, count by their
    // share: a sum of exactly 1 leaves the matrix as it is.
    if (sums[v] != 1)
      for (double& e : out[v]) e /= sums[v];
  }
  return {};
}

}  // namespace brix::gltf
