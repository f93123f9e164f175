/*
 * Parses furniture text into a FurnFile, noting faults and carrying on with the next line.
 * ParseFurn resets the record and feeds a FurnParser, whose Line sends each line to the method for
 * its keyword. The box SCALE line is the turning point: seat members must come before it and part
 * entries after it. A part entry opens a part that takes the POS, SRF and PAINT lines below it
 * until the next entry. What is missing shows only at the end of a section, so EndSeat, EndPart
 * and Finish look for it in the sets of keywords seen.
 */
#include "readers/furn_reader.h"

#include <iterator>
#include <set>

#include "formats/furn_format.h"
#include "readers/input_file.h"
#include "readers/text_lines.h"

namespace brix {
namespace {

namespace fmt = furn_format;

// A keyword as a string, to build a message from.
std::string Str(const char* keyword) { return keyword; }

std::optional<TextPoint> ThreeNumbers(std::string_view text) {
  const std::vector<std::string_view> words = SplitWords(text);
  // Exactly three words: a missing or an extra one fails just as a word that is no number does.
  if (words.size() != 3) return std::nullopt;
  return PointOfWords(words, 0);
}

class FurnParser {
public:
  FurnParser(ProblemSink& problems, FurnFile& furn) : problems_(problems), furn_(furn) {}

  void Line(const TextLine& line) {
    if (line.text.empty()) return;
    if (!seenAsm_) {
      // Set before the keyword is looked at, so a wrong first line is reported once and dropped,
      // and the next line is read as an ordinary one.
      seenAsm_ = true;
      const Keyword kw = SplitKeyword(line.text);
      if (kw.word != fmt::kAsm)
        return Problem(line, "expected the " + Str(fmt::kAsm) + " line first, found " + QuoteText(line.text));
      furn_.objectName = std::string(kw.rest);
      return;
    }
    // Told by its first character, ahead of the keywords, because the part's name is joined to
    // that mark and so the first word differs from part to part.
    if (line.text.front() == fmt::kPartStart) return PartEntry(line);
    const Keyword kw = SplitKeyword(line.text);
    if (kw.word == fmt::kAsm) return Problem(line, "a second " + Str(fmt::kAsm) + " line");
    if (kw.word == fmt::kCategory || kw.word == fmt::kSoul) return Header(line, kw);
    if (kw.word == fmt::kMember) return Member(line, kw.rest);
    if (kw.word == fmt::kScale) return BoxScale(line, kw.rest);
    if (kw.word == fmt::kPos || kw.word == fmt::kSrf || kw.word == fmt::kPaint) return PartLine(line, kw);
    Problem(line, "unknown keyword " + QuoteText(kw.word));
  }

  void Finish() {
    // The last part has no entry after it to close it, so it is closed here.
    EndPart();
    if (!seenAsm_) return problems_.AtFile("holds no " + Str(fmt::kAsm) + " line");
    for (const char* keyword : {fmt::kCategory, fmt::kSoul, fmt::kScale})
      if (!headers_.count(keyword)) problems_.AtFile(std::string("has no ") + keyword + " line");
    // Does the check for a file that never reached a box SCALE line; otherwise BoxScale has done
    // it already and this call does nothing.
    EndSeat();
  }

private:
  void Problem(const TextLine& line, std::string what) { problems_.AtLine(line.number, std::move(what)); }

  void Header(const TextLine& line, const Keyword& kw) {
    // The set's insert tells a repeat from a first line. BoxScale enters its keyword in the same
    // set, which lets Finish test all three in one loop.
    if (!headers_.insert(std::string(kw.word)).second)
      return Problem(line, "a second " + std::string(kw.word) + " line");
    (kw.word == fmt::kCategory ? furn_.category : furn_.soulClass) = std::string(kw.rest);
  }

  // "MEMBER NAME := VALUE"
  void Member(const TextLine& line, std::string_view rest) {
    // Splits twice: "m_dY := 0.5" gives the word "m_dY" and the rest ":= 0.5", which in turn gives
    // ":=" and "0.5".
    const Keyword name = SplitKeyword(rest);
    const Keyword assign = SplitKeyword(name.rest);
    if (assign.word != fmt::kAssign)
      return Problem(line, Str(fmt::kMember) + " is not '" + fmt::kMember + " NAME " + fmt::kAssign + " VALUE'");
    const std::string_view value = TrimEnd(assign.rest);
    if (headers_.count(fmt::kScale))
      return Problem(line, Str(fmt::kMember) + " after the box " + fmt::kScale + " line");
    // This member creates the seat that the others fill. It is not entered in members_: the
    // optional being set marks it as seen.
    if (name.word == fmt::kSit) {
      if (furn_.seat) return Problem(line, "a second " + Str(fmt::kSit) + " member");
      if (value != fmt::kTrue) return Problem(line, Str(fmt::kSit) + " is " + QuoteText(value) + ", not " + fmt::kTrue);
      furn_.seat = FurnSeat{};
      furn_.seat->line = line.number;
      return;
    }
    if (!furn_.seat) return Problem(line, "member " + QuoteText(name.word) + " before " + fmt::kSit);
    FurnSeat& seat = *furn_.seat;
    // Entered before the value is read, so a member with a faulty value is reported for that value
    // and not as missing by EndSeat as well.
    if (!members_.insert(std::string(name.word)).second)
      return Problem(line, "a second " + std::string(name.word) + " member");
    if (name.word == fmt::kSides) {
      // The length test keeps a lone quote from passing as both the opening and the closing one.
      // Two quotes with nothing between them give an empty text.
      if (value.size() < 2 || value.front() != fmt::kQuote || value.back() != fmt::kQuote)
        return Problem(line, Str(fmt::kSides) + " is not in double quotes");
      seat.sides = std::string(value.substr(1, value.size() - 2));
      return;
    }
    for (int k = 0; k < int(std::size(fmt::kSeatNumbers)); ++k) {
      if (name.word != fmt::kSeatNumbers[k]) continue;
      const auto number = ParseNumber(value);
      if (!number) return Problem(line, std::string(name.word) + " is not a number");
      // The place in kSeatNumbers picks the field: 0 is dY, odd places are dX and even ones dZ,
      // corner by corner. Place 5 is dX[2], place 6 is dZ[2] and place 8 is dZ[3], the last that
      // fits.
      if (k == 0) seat.dY = *number;
      else ((k % 2) ? seat.dX : seat.dZ)[(k - 1) / 2] = *number;
      return;
    }
    // Takes the name back out, so members_ holds known names and a repeat of this one is again
    // reported as unknown.
    members_.erase(std::string(name.word));
    Problem(line, "unknown member " + QuoteText(name.word));
  }

  // A seat's members all come before the box SCALE line.
  void EndSeat() {
    // No seat is no fault. The flag keeps the missing members from being reported twice, as both
    // BoxScale and Finish call this.
    if (!furn_.seat || seatChecked_) return;
    seatChecked_ = true;
    std::vector<const char*> names = {fmt::kSides};
    for (const char* name : fmt::kSeatNumbers) names.push_back(name);
    for (const char* name : names)
      if (!members_.count(name)) problems_.AtLine(furn_.seat->line, std::string("the seat has no ") + name + " member");
  }

  void BoxScale(const TextLine& line, std::string_view rest) {
    // Entered even if the numbers turn out unreadable: the line then counts as present, still
    // closes the seat, and leaves the scale at its default.
    if (!headers_.insert(fmt::kScale).second) return Problem(line, "a second box " + Str(fmt::kScale) + " line");
    EndSeat();
    const auto scale = ThreeNumbers(rest);
    if (!scale) return Problem(line, Str(fmt::kScale) + " is not three numbers");
    furn_.scale = *scale;
  }

  // "_NAME:" and a tab, then "SCALE X Y Z".
  void PartEntry(const TextLine& line) {
    // Closes the previous part before this entry is judged. If the entry is refused, the lines
    // below it are then not added to the previous part.
    EndPart();
    const std::string_view text = line.text;
    const std::string_view scaleKeyword = fmt::kScale;
    // Searches from the end, so a part name may itself contain the keyword. When it is not found,
    // head stays empty and the test below leaves before the position is used.
    const std::size_t at = text.rfind(scaleKeyword);
    const std::string_view head = at == std::string_view::npos ? std::string_view() : TrimEnd(text.substr(0, at));
    // Three characters are the least: the start mark, one letter of a name and the end mark.
    if (head.size() < 3 || head.back() != fmt::kPartNameEnd)
      return Problem(line, std::string("part entry is not '") + fmt::kPartStart + "NAME" + fmt::kPartNameEnd +
                               "' followed by '" + fmt::kScale + " X Y Z'");
    // Reported without leaving, so the part is still read and its own lines find a place.
    if (!headers_.count(fmt::kScale)) Problem(line, "part entry before the box " + Str(fmt::kScale) + " line");
    const auto scale = ThreeNumbers(text.substr(at + scaleKeyword.size()));
    if (!scale) return Problem(line, "part entry's " + Str(fmt::kScale) + " is not three numbers");
    FurnPart part;
    // Drops the first and last characters: "_LEG:" has 5, and the 3 from position 1 are "LEG".
    part.name = std::string(head.substr(1, head.size() - 2));
    part.scale = *scale;
    part.line = line.number;
    furn_.parts.push_back(std::move(part));
    inPart_ = true;
  }

  void EndPart() {
    // Of a part's lines only SRF is required. The part is there to be named, because inPart_ is
    // set right after one is stored.
    if (inPart_ && !partLines_.count(fmt::kSrf))
      problems_.AtLine(furn_.parts.back().line,
                       "part " + QuoteText(furn_.parts.back().name) + " has no " + fmt::kSrf + " line");
    inPart_ = false;
    partLines_.clear();
  }

  void PartLine(const TextLine& line, const Keyword& kw) {
    if (!inPart_) return Problem(line, std::string(kw.word) + " outside a part entry");
    // Noted before the content is read, so an SRF line without a name gives one problem here and
    // none in EndPart.
    if (!partLines_.insert(std::string(kw.word)).second)
      return Problem(line, "a second " + std::string(kw.word) + " line");
    FurnPart& part = furn_.parts.back();
    const std::string_view rest = kw.rest;
    if (kw.word == fmt::kPos) {
      const auto pos = ThreeNumbers(rest);
      if (!pos) return Problem(line, Str(fmt::kPos) + " is not three numbers");
      part.pos = *pos;
    } else if (kw.word == fmt::kSrf) {
      if (rest.empty()) return Problem(line, Str(fmt::kSrf) + " names no file");
      part.srfName = std::string(rest);
    } else {
      Paint(line, rest, part);
    }
  }

  void Paint(const TextLine& line, std::string_view rest, FurnPart& part) {
    if (rest.empty()) return Problem(line, Str(fmt::kPaint) + " names no texture or colour");
    FurnPaint paint;
    const Keyword rgb = SplitKeyword(rest);
    // The first word decides: with the RGB keyword the rest must be a colour, otherwise the whole
    // rest is the texture's name, blanks included.
    if (rgb.word == fmt::kRgb) {
      std::array<int, 3> c{};
      std::string_view list = TrimEnd(rgb.rest);
      bool ok = true;
      for (int k = 0; ok && k < 3; ++k) {
        // "255,128,0" is cut at 3, leaving "128,0", then at 3 again, leaving "0", which is taken
        // whole. The loop stops at the first bad component, and a fourth would remain in the last
        // piece.
        const std::size_t comma = k < 2 ? list.find(fmt::kColourSeparator) : list.size();
        const auto value = comma == std::string_view::npos ? std::nullopt : ParseInteger(list.substr(0, comma));
        ok = value && *value >= 0 && *value <= fmt::kMaxColour;
        if (ok) c[k] = static_cast<int>(*value);
        list = k < 2 && comma != std::string_view::npos ? list.substr(comma + 1) : std::string_view();
      }
      if (!ok)
        return Problem(line, Str(fmt::kPaint) + " " + fmt::kRgb + " is not three integers 'R" + fmt::kColourSeparator +
                                 "G" + fmt::kColourSeparator + "B' from 0 to " + std::to_string(fmt::kMaxColour));
      paint.rgb = c;
    } else {
      paint.textureMap = std::string(rest);
    }
    // Reached only with a complete colour or a texture name, so after a faulty PAINT line the part
    // has no paint.
    part.paint = std::move(paint);
  }

  ProblemSink& problems_;
  FurnFile& furn_;
  bool seenAsm_ = false;
  bool seatChecked_ = false;
  // True while parts.back() is the part that POS, SRF and PAINT lines go to.
  bool inPart_ = false;
  std::set<std::string> headers_;    // CAT, SOUL, SCALE seen
  std::set<std::string> members_;    // seat members seen
  std::set<std::string> partLines_;  // POS, SRF, PAINT of the current part
};

}  // namespace

Outcome ParseFurn(std::string_view text, ProblemSink& problems, FurnFile& furn) {
  // Starts from empty records, so a caller may reuse the same FurnFile for another text.
  furn = FurnFile{};
  FurnParser parser(problems, furn);
  return ParseLines(text, problems, parser);
}

Outcome ReadFurn(const std::string& path, ReadProblems& problems, FurnFile& furn) {
  return ReadInputWith(path, problems, furn, ParseFurn);
}

}  // namespace brix
