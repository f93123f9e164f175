// Reads a .Bldg building file back into plain records: its name and soul,
// its corner points, its building-wide objects and its regions with their
// sides, portals and objects.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "readers/read_problem.h"
#include "readers/text_point.h"

namespace brix {

struct BldgObject {
  std::string srfName;
  TextPoint position;
  std::uint64_t line = 0;
};

enum BldgSideKind : std::int32_t { kBldgExterior = 0, kBldgInterior = 1, kBldgPortal = 2 };

struct BldgSide {
  std::int32_t kind = kBldgExterior;      // ESIDE, ISIDE or PORTAL
  std::array<std::int32_t, 4> corners{};  // VERTEX numbers, each below the vertex count
  std::string direction;                  // "xplus" ... "zminus"; empty for a portal
  std::string meshName;                   // empty for a portal
  std::uint64_t line = 0;
};

struct BldgRegion {
  std::int32_t number = 0;      // 0 to 65535
  std::vector<BldgSide> sides;  // in file order: ESIDE, ISIDE, PORTAL lines
  std::vector<BldgObject> objects;
  std::uint64_t line = 0;  // of its REGION line
};

struct BldgFile {
  std::string name;
  bool hasSoul = false;
  std::string soulClass;
  std::vector<TextPoint> vertices;  // VERTEX lines in order; the index is the number
  std::vector<BldgObject> objects;  // building-wide
  std::vector<BldgRegion> regions;  // in file order
};

// Reads text as a .Bldg file, with every record filled. Otherwise one
// problem (Malformed) per faulty line, its line number and what is wrong,
// the first one returned, the records holding what could be read.
//
// Faults: a line cut short or holding a control character; a first line
// that is not BUILDING, or a second BUILDING line; SOUL after the corner
// points; an unknown keyword; a line whose numbers are missing, extra or no
// numbers; a VERTEX whose "// N" is not its index; a VERTEX after the first
// REGION; a side or portal before any REGION; a side naming a vertex that
// does not exist; a side's comment that is not "//DIRECTION (MESH)" with one
// of the six directions; a region number outside 0 to 65535 or given twice.
Outcome ParseBldg(std::string_view text, ProblemSink& problems, BldgFile& bldg);

// The file at path: ReadInputFile, then ParseBldg.
Outcome ReadBldg(const std::string& path, ReadProblems& problems, BldgFile& bldg);

// "xplus" ... "zminus" for 1 to 6 as the building run numbers them; 0 for
// any other text.
std::int32_t BldgDirectionNumber(std::string_view name);

}  // namespace brix
