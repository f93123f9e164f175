// Reads a template UNI file back into plain records: the template's name,
// its parts with their sizes and joint origins, and its joints.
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

struct UniPart {
  std::string name;
  TextPoint dim;           // DIM: the extents of the part's box
  TextPoint origin;        // ORIGIN: the joint origin from the box's minimum corner
  std::uint64_t line = 0;  // of its PART line
};

struct UniJoint {
  std::string name;
  std::string from;  // the parent part
  TextPoint offset;  // FROM: the joint from the parent's origin
  // AXES: "X, Y, Z" for a default joint, or "X Y Z" each with an optional
  // leading "-" for a described one.
  bool defaultAxes = false;
  std::array<bool, 3> negated{};
  std::optional<std::array<double, 6>> ranges;  // RANGE: three low,high pairs
  std::string to;                               // the child part
  TextPoint toOffset;                           // TO: the joint from the child's origin (0 0 0)
  std::uint64_t line = 0;                       // of its JOINT line
  std::uint64_t fromLine = 0;                   // of its FROM line
  std::uint64_t toLine = 0;                     // of its TO line
};

struct UniFile {
  std::string templateName;
  std::vector<UniPart> parts;    // in file order
  std::vector<UniJoint> joints;  // in file order
};

// Reads text as a template UNI file, with every record filled. Otherwise
// one problem (Malformed) per fault, each naming its line, the first one
// returned.
//
// Faults: a line cut short or holding a control character; a first line
// that is not TEMPLATE, or a second TEMPLATE line; an unknown keyword; a
// line whose numbers are missing, extra or no numbers; DIM or ORIGIN
// outside a PART, given twice, or missing from a PART; FROM, AXES, RANGE or
// TO outside a JOINT, given twice, or (all but RANGE) missing from a JOINT;
// AXES that are neither "X, Y, Z" nor "[-]X [-]Y [-]Z"; a joint whose FROM
// or TO names no PART of the file.
Outcome ParseUni(std::string_view text, ProblemSink& problems, UniFile& uni);

// The file at path: ReadInputFile, then ParseUni.
Outcome ReadUni(const std::string& path, ReadProblems& problems, UniFile& uni);

}  // namespace brix
