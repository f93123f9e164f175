/*
 * Walks a building file line by line, fills a BldgFile and reports faults to a ProblemSink,
 * reading on past them. ReadBldg has the file's text parsed by ParseBldg, which clears the records
 * and drives one BldgParser: Line picks a method by the line's keyword, and Finish checks what
 * needs the whole file. Order matters, because the parser uses the records filled so far as its
 * state: whether bldg_.regions is empty decides if a corner point is still accepted and where an
 * object belongs. A refused line adds no record.
 */
#include "readers/bldg_reader.h"

#include <iterator>
#include <optional>
#include <set>

#include "formats/bldg_format.h"
#include "readers/input_file.h"
#include "readers/text_lines.h"

namespace brix {
namespace {

namespace fmt = bldg_format;

// A keyword as a string, to build a message from.
std::string Str(const char* keyword) { return keyword; }

// A kind that is neither exterior nor interior yields the portal keyword, so callers must pass one
// of the three kinds.
const char* SideKeyword(std::int32_t kind) {
  return kind == kBldgExterior ? fmt::kExteriorSide : kind == kBldgInterior ? fmt::kInteriorSide : fmt::kPortal;
}

// "A, B, C, D": four integers separated by commas.
std::optional<std::array<std::int32_t, 4>> ParseCorners(std::string_view text) {
  std::array<std::int32_t, 4> corners{};
  // The first three items end at a separator and the fourth takes all that is left. In "12, 13,
  // 14, 15" the blank before 13 is dropped below; a fifth number would stay in the last item
  // together with its comma and make it no integer.
  for (int k = 0; k < 4; ++k) {
    const std::size_t comma = k < 3 ? text.find(fmt::kSeparator) : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view item = text.substr(0, comma);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    const auto value = ParseInteger(TrimEnd(item));
    if (!value) return std::nullopt;
    corners[k] = static_cast<std::int32_t>(*value);
    text = k < 3 ? text.substr(comma + 1) : std::string_view();
  }
  return corners;
}

// "X,Y,Z" with no blanks.
std::optional<TextPoint> ParseCommaTriple(std::string_view text) {
  // For "1.5,0,-2" a is 3 and b is 5, which gives the pieces "1.5", "0" and "-2". A further comma
  // ends up in the last piece.
  const std::size_t a = text.find(fmt::kSeparator);
  if (a == std::string_view::npos) return std::nullopt;
  const std::size_t b = text.find(fmt::kSeparator, a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  const auto x = ParseNumber(text.substr(0, a)), y = ParseNumber(text.substr(a + 1, b - a - 1)),
             z = ParseNumber(text.substr(b + 1));
  if (!x || !y || !z) return std::nullopt;
  return TextPoint{*x, *y, *z};
}

class BldgParser {
public:
  BldgParser(ProblemSink& problems, BldgFile& bldg) : problems_(problems), bldg_(bldg) {}

  // Empty lines are skipped before the first-line test, so blank lines may precede the BUILDING
  // line. Each branch leaves after one record or one problem.
  void Line(const TextLine& line) {
    if (line.text.empty()) return;
    const Keyword kw = SplitKeyword(line.text);
    if (!seenBuilding_) {
      if (kw.word != fmt::kBuilding) {
        // Said once; the lines after it are read as if it had been there.
        Problem(line, "expected the " + Str(fmt::kBuilding) + " line first, found " + QuoteText(line.text));
        seenBuilding_ = true;
        return;
      }
      seenBuilding_ = true;
      // The keyword parts are views into the text being parsed; the records keep copies as
      // strings.
      bldg_.name = std::string(kw.rest);
      return;
    }
    if (kw.word == fmt::kBuilding) return Problem(line, "a second " + Str(fmt::kBuilding) + " line");
    if (kw.word == fmt::kSoul) return Soul(line, kw.rest);
    if (kw.word == fmt::kVertex) return Vertex(line, kw.rest);
    if (kw.word == fmt::kObject) return Object(line, kw.rest);
    if (kw.word == fmt::kRegion) return Region(line, kw.rest);
    for (std::int32_t kind : {kBldgExterior, kBldgInterior, kBldgPortal})
      if (kw.word == SideKeyword(kind)) return Side(line, kw.rest, kind);
    Problem(line, "unknown keyword " + QuoteText(kw.word));
  }

  void Finish() {
    // Line sets seenBuilding_ on the first line that is not empty, whatever it holds, so this is
    // reached only when no such line came.
    if (!seenBuilding_) return problems_.AtFile("holds no " + Str(fmt::kBuilding) + " line");
    const std::size_t count = bldg_.vertices.size();
    for (const BldgRegion& region : bldg_.regions)
      for (const BldgSide& side : region.sides)
        for (int k = 0; k < 4; ++k) {
          // The sign is tested first because a negative number cast to size_t would turn into a
          // huge one. With 8 vertices the corners 0 to 7 pass and 8 is reported, at the line kept
          // in the side.
          const std::int32_t corner = side.corners[k];
          if (corner < 0 || std::size_t(corner) >= count)
            problems_.AtLine(side.line, "corner " + std::to_string(k) + " names vertex " + std::to_string(corner) +
                                            ", but the file has " + std::to_string(count) + " vertices");
        }
  }

private:
  // Returns nothing, which lets the callers write "return Problem(...)" to report a line and leave
  // it in one step.
  void Problem(const TextLine& line, std::string what) { problems_.AtLine(line.number, std::move(what)); }

  void Soul(const TextLine& line, std::string_view rest) {
    // This test comes before the one for a repeat, so a second SOUL line below the corner points
    // is reported for its place.
    if (!bldg_.vertices.empty() || !bldg_.objects.empty() || !bldg_.regions.empty())
      return Problem(line, Str(fmt::kSoul) + " after the corner points, objects or regions");
    if (bldg_.hasSoul) return Problem(line, "a second " + Str(fmt::kSoul) + " line");
    // Kept apart from the class name, so that a SOUL line with nothing after it differs from no
    // SOUL line.
    bldg_.hasSoul = true;
    bldg_.soulClass = std::string(rest);
  }

  void Vertex(const TextLine& line, std::string_view rest) {
    if (!bldg_.regions.empty()) return Problem(line, Str(fmt::kVertex) + " inside a " + fmt::kRegion + " block");
    const std::vector<std::string_view> words = SplitWords(rest);
    std::optional<TextPoint> point;
    std::optional<std::int64_t> index;
    // Five words: three coordinates, the comment mark and the number. The mark must stand as a
    // word of its own, with a blank before the number.
    if (words.size() == 5 && words[3] == fmt::kComment) {
      point = PointOfWords(words, 0);
      index = ParseInteger(words[4]);
    }
    if (!point || !index)
      return Problem(line, Str(fmt::kVertex) + " is not '" + fmt::kVertex + " X Y Z " + fmt::kComment + " N'");
    // Sides refer to corner points by number and the vector is indexed by it, so the number
    // written must be the place the point is about to take: the first one is 0.
    if (*index != std::int64_t(bldg_.vertices.size()))
      return Problem(line, Str(fmt::kVertex) + " numbered " + std::to_string(*index) + " is vertex " +
                               std::to_string(bldg_.vertices.size()));
    bldg_.vertices.push_back(*point);
  }

  void Object(const TextLine& line, std::string_view rest) {
    rest = TrimEnd(rest);
    // The position is the last word and the name is everything before it, so a name may hold
    // blanks: "big lamp.srf 1,2,3" splits at 12. A position written "1, 2, 3" fails, since its
    // last word is just "3".
    const std::size_t blank = rest.find_last_of(" \t");
    std::optional<TextPoint> position;
    std::string_view name;
    if (blank != std::string_view::npos) {
      name = TrimEnd(rest.substr(0, blank));
      position = ParseCommaTriple(rest.substr(blank + 1));
    }
    if (!position || name.empty())
      return Problem(line, Str(fmt::kObject) + " is not '" + fmt::kObject + " NAME X" + fmt::kSeparator + "Y" +
                               fmt::kSeparator + "Z'");
    BldgObject object{std::string(name), *position, line.number};
    // Objects that come before the first region belong to the building, later ones to the region
    // opened last.
    if (bldg_.regions.empty()) bldg_.objects.push_back(std::move(object));
    else bldg_.regions.back().objects.push_back(std::move(object));
  }

  void Region(const TextLine& line, std::string_view rest) {
    std::optional<std::int64_t> number;
    const std::string_view comment = fmt::kComment;
    if (rest.substr(0, comment.size()) == comment) {
      std::string_view digits = rest.substr(comment.size());
      while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
      number = ParseInteger(TrimEnd(digits));
    }
    if (!number) return Problem(line, Str(fmt::kRegion) + " is not '" + fmt::kRegion + " " + fmt::kComment + " N'");
    // Tested before the number is stored, so numbers_ holds values in range and the narrowing cast
    // below loses nothing. Numbers need not ascend or be without gaps.
    if (*number < 0 || *number > fmt::kMaxRegionNumber)
      return Problem(line, "region number " + std::to_string(*number) + " is outside 0 to " +
                               std::to_string(fmt::kMaxRegionNumber));
    if (!numbers_.insert(*number).second)
      return Problem(line, "region " + std::to_string(*number) + " is given a second time");
    // The braces fill BldgRegion in field order: number, no sides, no objects, line. A change to
    // the order of its fields must be followed here.
    bldg_.regions.push_back({static_cast<std::int32_t>(*number), {}, {}, line.number});
  }

  void Side(const TextLine& line, std::string_view rest, std::int32_t kind) {
    const char* keyword = SideKeyword(kind);
    if (bldg_.regions.empty()) return Problem(line, std::string(keyword) + " outside a " + fmt::kRegion + " block");
    BldgSide side;
    side.kind = kind;
    side.line = line.number;
    std::string_view cornerText = rest;
    // A portal has no comment part: all that follows its keyword must be the four corners, and its
    // direction and mesh name stay empty.
    if (kind != kBldgPortal) {
      const std::string_view slashes = fmt::kComment, meshOpen = fmt::kMeshOpen;
      const std::string form = "'" + Str(fmt::kComment) + "DIRECTION" + fmt::kMeshOpen + "MESH" + fmt::kMeshClose + "'";
      const std::size_t at = rest.find(slashes);
      if (at == std::string_view::npos) return Problem(line, std::string(keyword) + " lacks its comment " + form);
      cornerText = rest.substr(0, at);
      const std::string_view comment = rest.substr(at + slashes.size());
      const std::size_t open = comment.find(meshOpen);
      // At least one character must follow the opening mark, which has to be the closing one. This
      // keeps the unsigned length taken for the mesh name from wrapping below zero; at the
      // smallest size allowed the name is empty.
      if (open == std::string_view::npos || comment.size() < open + meshOpen.size() + 1 ||
          comment.back() != fmt::kMeshClose)
        return Problem(line, std::string(keyword) + " comment " + QuoteText(comment) + " is not " + form);
      side.direction = std::string(comment.substr(0, open));
      const std::size_t nameBegin = open + meshOpen.size();
      // Runs from behind the first opening mark to the last character, so the mesh name itself may
      // contain either mark.
      side.meshName = std::string(comment.substr(nameBegin, comment.size() - nameBegin - 1));
      if (BldgDirectionNumber(side.direction) == 0)
        return Problem(line, "unknown direction " + QuoteText(side.direction));
    }
    const auto corners = ParseCorners(TrimEnd(cornerText));
    if (!corners)
      return Problem(line, std::string(keyword) + " corners are not four numbers 'A" + fmt::kSeparator + " B" +
                               fmt::kSeparator + " C" + fmt::kSeparator + " D'");
    side.corners = *corners;
    // The side is stored only once its comment and corners have both been read, so the regions
    // hold no half-filled side. Whether the corners exist is left to Finish.
    bldg_.regions.back().sides.push_back(std::move(side));
  }

  ProblemSink& problems_;
  BldgFile& bldg_;
  bool seenBuilding_ = false;
  // Numbers of the regions accepted so far, to find a repeat.
  std::set<std::int64_t> numbers_;
};

}  // namespace

// The number is the place in kDirections plus one, so the order of that table fixes the numbering.
// The match is exact, and Side takes 0 to mean an unknown direction.
std::int32_t BldgDirectionNumber(std::string_view name) {
  for (std::int32_t k = 0; k < std::int32_t(std::size(fmt::kDirections)); ++k)
    if (name == fmt::kDirections[k]) return k + 1;
  return 0;
}

Outcome ParseBldg(std::string_view text, ProblemSink& problems, BldgFile& bldg) {
  // Clears what an earlier read left behind, since the parser appends to the vectors and tests
  // them for being empty.
  bldg = BldgFile{};
  BldgParser parser(problems, bldg);
  return ParseLines(text, problems, parser);
}

Outcome ReadBldg(const std::string& path, ReadProblems& problems, BldgFile& bldg) {
  return ReadInputWith(path, problems, bldg, ParseBldg);
}

}  // namespace brix
