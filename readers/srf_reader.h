// Reads an SRF surface file back into plain records: the base mesh's
// positions, polygons, normals and corner texture coordinates, then every
// variant block. The reader checks every count against the bytes that are
// left before it allocates, so no file can make it read out of bounds or
// allocate more than a small multiple of the file's size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "formats/srf_format.h"
#include "readers/read_problem.h"
#include "scene/scene.h"
#include "scene/vector3.h"

namespace brix {

struct SrfVariant {
  std::string name;                // the block's name bytes as stored
  std::vector<Vector3> positions;  // as many as the base has vertices
  std::uint64_t offset = 0;        // where the block begins in the file
};

struct SrfFile {
  std::vector<Vector3> positions;
  // Four vertex indexes per polygon as stored; Brix repeats the third.
  // Every index is below positions.size().
  std::vector<std::array<std::uint32_t, srf_format::kCornersPerPolygon>> polygons;
  std::vector<Vector3> normals;  // one per vertex
  // Per corner (0 to 3), one (u, v) pair per polygon.
  std::array<std::vector<TexCoord>, srf_format::kCornersPerPolygon> cornerUVs;
  std::vector<SrfVariant> variants;  // in file order
};

// A file with more variants is refused, so that its records and their
// reports stay bounded.
inline constexpr std::size_t kMaxSrfVariants = srf_format::kMaxVariants;

// The size of an SRF file without variants: srf_format::BaseSize.
std::uint64_t SrfBaseSize(std::uint64_t vertexCount, std::uint64_t polygonCount);

// Reads bytes as an SRF file, with every field filled. When the bytes are
// no well-formed SRF file: a problem (Malformed) per fault, each naming its
// byte offset, the first one returned (the records are then incomplete). A file whose base
// cannot be read stops at the first fault.
//
// Faults: a header or section cut short; a negative polygon or vertex
// count; an index not below the vertex count; a position, normal or texture
// coordinate that is no finite number; the three fixed integers other than
// 100; a non-zero byte where zeros belong; a variant block cut short (its
// length, its name or its positions); more than kMaxSrfVariants variants.
Outcome ParseSrf(std::string_view bytes, ProblemSink& problems, SrfFile& srf);

// The file at path: ReadInputFile (whose error it returns when the file
// cannot be read), then ParseSrf.
Outcome ReadSrf(const std::string& path, ReadProblems& problems, SrfFile& srf);

}  // namespace brix
