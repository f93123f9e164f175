// Reads a .Furn furniture file back into plain records: the object's name,
// category and soul, its seat, its box scale and the entries of its parts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "readers/read_problem.h"
#include "readers/text_point.h"

namespace brix {

// The seat's members: m_sSides, m_dY and the footprint corners (m_dX0,
// m_dZ0) to (m_dX3, m_dZ3), each the box midpoint minus the corner.
struct FurnSeat {
  std::string sides;
  double dY = 0;
  std::array<double, 4> dX{};
  std::array<double, 4> dZ{};
  std::uint64_t line = 0;  // of its m_fSit line
};

struct FurnPaint {
  std::string textureMap;                 // empty for a colour
  std::optional<std::array<int, 3>> rgb;  // PAINT RGB r,g,b, each 0 to 255
};

struct FurnPart {
  std::string name;
  TextPoint scale;               // the part's extent as a fraction of the box's
  std::optional<TextPoint> pos;  // its centre from the box midpoint, in hundredths
  std::string srfName;
  std::optional<FurnPaint> paint;
  std::uint64_t line = 0;  // of its "_NAME:" line
};

struct FurnFile {
  std::string objectName;  // ASM
  std::string category;    // CAT
  std::string soulClass;
  std::optional<FurnSeat> seat;
  TextPoint scale;              // a hundredth of the box's extent
  std::vector<FurnPart> parts;  // in file order
};

// Reads text as a .Furn file, with every record filled. Otherwise one
// problem (Malformed) per fault, each naming its line, the first one
// returned.
//
// Faults: a line cut short or holding a control character; a first line
// that is not ASM; a missing or repeated CAT, SOUL or box SCALE line; an
// unknown keyword or member; a member before m_fSit, given twice, missing
// from the seat, or after the box SCALE; m_fSit other than TRUE, m_sSides
// not in double quotes; a line whose numbers are missing, extra or no
// numbers; a part entry before the box SCALE; POS, SRF or PAINT outside a
// part entry or given twice; a part without SRF; PAINT RGB components that
// are not integers from 0 to 255.
Outcome ParseFurn(std::string_view text, ProblemSink& problems, FurnFile& furn);

// The file at path: ReadInputFile, then ParseFurn.
Outcome ReadFurn(const std::string& path, ReadProblems& problems, FurnFile& furn);

}  // namespace brix
