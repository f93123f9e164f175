// One side or portal of a building, made from a four-vertex mesh.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/run_context.h"
#include "scene/scene.h"
#include "scene/vector3.h"
#include "writers/vertex_pool.h"

namespace brix {

enum SideKind : std::int32_t { kExteriorSide = 0, kInteriorSide = 1, kPortal = 2 };

struct BuildingSide {
  std::int32_t kind = kExteriorSide;
  std::array<std::int32_t, 4> corners{};  // indexes into the VertexPool, in file order
  std::int32_t direction = 0;             // DominantAxis of the normal, 1 to 6
  std::string meshName;
};

// 1 "xplus", 2 "xminus", 3 "yplus", 4 "yminus", 5 "zplus", 6 "zminus": the
// axis of the largest component (ties go to z, then y), plus when that
// component is above 0, minus otherwise.
std::int32_t DominantAxis(const Vector3& n);

// The name of a direction; empty for any other value.
const char* SideName(std::int32_t direction);

// The outline of a four-vertex mesh as vertex indexes: its first face, with
// the vertex of the second face that the first lacks placed between the two
// ends of the edge both faces share. None when the mesh has fewer than two
// faces or its first two do not share exactly one edge.
std::optional<std::array<int, 4>> OrderCorners(const SourceMesh& mesh);

// The side of a mesh named E..., I... or P..., its corners pooled as (x, z, y)
// of the scene's points; the order reversed for exterior sides and portals.
// None, after a message box titled with the mesh's name, when the mesh has
// not exactly four vertices or its corners cannot be ordered; nothing is
// pooled then.
std::optional<BuildingSide> BuildSide(const RunContext& run, VertexPool& pool, const SourceMesh& mesh);

}  // namespace brix
