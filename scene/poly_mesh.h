// The program's own mesh record in the engine's frame (y up), and the steps
// that make, bound and normalise it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/run_context.h"
#include "scene/scene.h"
#include "scene/vector3.h"

namespace brix {

struct PolyVertex {
  Vector3 position;
  Vector3 normal;
  TexCoord uv;
};

struct PolyMesh {
  PolyMesh() = default;
  ~PolyMesh();  // releases the variant chain without recursion
  PolyMesh(const PolyMesh&) = delete;
  PolyMesh& operator=(const PolyMesh&) = delete;

  static constexpr std::size_t kMaxNameLength = 259;

  std::string name;  // at most kMaxNameLength characters
  std::string materialName;
  std::string srfName;
  std::string sitSides;
  std::int32_t vertexCount = 0;
  std::vector<PolyVertex> vertices;
  std::int32_t indexCount = 0;
  std::vector<std::uint16_t> indices;
  Vector3 boundsMin;
  Vector3 boundsMax;
  // Per-corner texture coordinates, one pair per triangle; filled by WriteSrf.
  std::array<std::vector<TexCoord>, 4> cornerUVs;
  Vector3 origin;
  // Next variant of the chain hung from a base mesh (Muscle Mode).
  std::unique_ptr<PolyMesh> nextVariant;
};

using PolyMeshPtr = std::unique_ptr<PolyMesh>;

// What NormalizeToBox did, per axis: the centre it moved to the origin and
// the factor it scaled by.
struct BoxNormalization {
  Vector3 centre;
  double factor[3] = {1.0, 1.0, 1.0};
};

// A new PolyMesh for a source mesh; none for no source, for a source without
// vertices, and for one whose faces name vertices it does not have (logged).
PolyMeshPtr ConvertMesh(const RunContext& run, const SourceMesh* source);

// Frees a mesh with its arrays and any variants still chained to it.
void ReleasePolyMesh(PolyMeshPtr& mesh);

// Frees the vertex, index and corner arrays of a mesh that has been written,
// keeping its names, counts, bounds and origin for the files that list it.
void ReleaseArrays(PolyMesh& mesh);

void ComputeBounds(PolyMesh& mesh);

// Moves and scales the positions into a box of 100 units centred on the
// origin. An axis whose extent is below 0.001 is centred without scaling
// (factor 1), so no infinite coordinate ever arises.
BoxNormalization NormalizeToBox(PolyMesh& mesh);

}  // namespace brix
