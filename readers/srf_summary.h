// What a person wants to know of an SRF file at a glance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "readers/srf_reader.h"

namespace brix {

struct SrfVariantSummary {
  std::string name;
  double largestMove = 0;           // the largest distance of a vertex from the base
  std::uint32_t movedVertex = 0;    // the vertex that moves most (the first of equals)
  std::uint32_t movedVertices = 0;  // how many vertices move at all
};

struct SrfSummary {
  std::uint64_t vertexCount = 0;
  std::uint64_t polygonCount = 0;
  Vector3 boundsMin, boundsMax;  // of the base; zero without vertices
  std::uint64_t zeroNormals = 0;
  std::uint64_t nonUnitNormals = 0;  // neither zero nor of length 1 (within 0.001)
  // Triangles (the first three corners) that name a vertex twice or whose
  // corners lie on one line.
  std::uint64_t degenerateTriangles = 0;
  std::uint64_t quads = 0;  // polygons whose fourth index is not the third
  // Corner texture coordinate pairs with u or v outside 0 to 1.
  std::uint64_t uvsOutside = 0;
  std::vector<SrfVariantSummary> variants;
};

SrfSummary SummarizeSrf(const SrfFile& srf);

}  // namespace brix
