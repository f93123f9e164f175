#include "writers/building_side.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "common/ascii.h"
#include "common/display_text.h"
#include "common/run_context.h"
#include "formats/bldg_format.h"

namespace brix {
namespace {

std::int32_t KindOf(const std::string& name) {
  switch (name.empty() ? '\0' : AsciiUpper(name[0])) {
    case 'I': return kInteriorSide;
    case 'P': return kPortal;
    default: return kExteriorSide;
  }
}

bool Holds(const SourceFace& face, std::uint16_t index) {
  return face.indices[0] == index || face.indices[1] == index || face.indices[2] == index;
}

bool Distinct(const SourceFace& f) {
  return f.indices[0] != f.indices[1] && f.indices[1] != f.indices[2] && f.indices[0] != f.indices[2];
}

}  // namespace

std::int32_t DominantAxis(const Vector3& n) {
  const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ax > ay && ax > az) return n.x > 0 ? 1 : 2;
  if (ay > az && ay >= ax) return n.y > 0 ? 3 : 4;
  return n.z > 0 ? 5 : 6;
}

const char* SideName(std::int32_t direction) {
  const auto& names = bldg_format::kDirections;
  return direction >= 1 && direction <= std::int32_t(std::size(names)) ? names[direction - 1] : "";
}

std::optional<std::array<int, 4>> OrderCorners(const SourceMesh& mesh) {
  if (mesh.faces.size() < 2) return std::nullopt;
  const SourceFace& f0 = mesh.faces[0];
  const SourceFace& f1 = mesh.faces[1];
  if (!Distinct(f0) || !Distinct(f1)) return std::nullopt;
  for (const SourceFace* face : {&f0, &f1})
    for (std::uint16_t index : face->indices)
      if (index >= mesh.vertices.size()) return std::nullopt;
  int shared = 0;
  int fourth = -1;
  for (std::uint16_t index : f1.indices) {
    if (Holds(f0, index)) ++shared;
    else fourth = index;
  }
  if (shared != 2) return std::nullopt;
  for (int e = 0; e < 3; ++e) {
    const std::uint16_t from = f0.indices[e], to = f0.indices[(e + 1) % 3];
    if (!Holds(f1, from) || !Holds(f1, to)) continue;
    std::array<int, 4> order{};
    int k = 0;
    for (int j = 0; j < 3; ++j) {
      order[std::size_t(k++)] = f0.indices[j];
      if (j == e) order[std::size_t(k++)] = fourth;
    }
    return order;
  }
  return std::nullopt;  // unreachable: two shared vertices of a triangle form one of its edges
}

std::optional<BuildingSide> BuildSide(const RunContext& run, VertexPool& pool, const SourceMesh& mesh) {
  if (mesh.vertices.size() != 4) {
    ShowMessage(run, DisplayText(mesh.name), "Wrong number of vertices", MessageIcon::Error);
    return std::nullopt;
  }
  const std::optional<std::array<int, 4>> order = OrderCorners(mesh);
  if (!order) {
    ShowMessage(run, DisplayText(mesh.name), "Corners cannot be ordered", MessageIcon::Error);
    return std::nullopt;
  }

  BuildingSide side;
  side.kind = KindOf(mesh.name);
  std::int32_t pooled[4];
  for (std::size_t k = 0; k < 4; ++k) {
    const Vector3& v = mesh.vertices[k];
    pooled[k] = PoolVertex(pool, {v.x, v.z, v.y});
  }
  for (std::size_t k = 0; k < 4; ++k) side.corners[k] = pooled[(*order)[k]];
  if (side.kind == kExteriorSide || side.kind == kPortal) std::swap(side.corners[1], side.corners[3]);
  side.meshName = mesh.name;

  const auto& p = pool.points;
  const Vector3 n =
      TriangleNormal(p[std::size_t(side.corners[0])], p[std::size_t(side.corners[1])], p[std::size_t(side.corners[2])]);
  side.direction = DominantAxis(n);
  return side;
}

}  // namespace brix
