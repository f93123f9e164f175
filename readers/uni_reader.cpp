/*
 * Parses a line-based text into parts and joints. ParseLines hands the lines to Line in file order
 * and calls Finish once at the end; Line dispatches on the first word. A part or joint line closes
 * the block before it and opens its own, and the lines that follow fill the last record added.
 * What a block lacks is known only when it ends, and whether a joint's names exist only after the
 * last line, so those checks run in EndBlock and Finish.
 */
#include "readers/uni_reader.h"

#include <set>

#include "formats/uni_format.h"
#include "readers/input_file.h"
#include "readers/text_lines.h"

namespace brix {
namespace {

namespace fmt = uni_format;

// A keyword as a string, to build a message from.
std::string Str(const char* keyword) { return keyword; }

class UniParser {
public:
  UniParser(ProblemSink& problems, UniFile& uni) : problems_(problems), uni_(uni) {}

  void Line(const TextLine& line) {
    if (line.text.empty()) return;
    const Keyword kw = SplitKeyword(line.text);
    if (!seenTemplate_) {
      // Set even when the line is wrong, so that a missing first line is reported once and not
      // again for each line after it. The wrong line itself is not parsed further.
      seenTemplate_ = true;
      if (kw.word != fmt::kTemplate)
        return Problem(line.number,
                       "expected the " + Str(fmt::kTemplate) + " line first, found " + QuoteText(line.text));
      uni_.templateName = std::string(kw.rest);
      return;
    }
    if (kw.word == fmt::kTemplate) return Problem(line.number, "a second " + Str(fmt::kTemplate) + " line");
    if (kw.word == fmt::kPart) return Part(line, kw.rest);
    if (kw.word == fmt::kDim || kw.word == fmt::kOrigin) return PartPoint(line, kw);
    if (kw.word == fmt::kJoint) return Joint(line, kw.rest);
    if (kw.word == fmt::kFrom || kw.word == fmt::kTo) return JointEnd(line, kw);
    if (kw.word == fmt::kAxes) return Axes(line, kw.rest);
    if (kw.word == fmt::kRange) return Range(line, kw.rest);
    Problem(line.number, "unknown keyword " + QuoteText(kw.word));
  }

  void Finish() {
    // No later line closes the last block, so its missing lines are reported here, before the
    // names are checked.
    EndBlock();
    if (!seenTemplate_) return problems_.AtFile("holds no " + Str(fmt::kTemplate) + " line");
    std::set<std::string> names;
    for (const UniPart& part : uni_.parts) names.insert(part.name);
    for (const UniJoint& joint : uni_.joints) {
      // Lines count from 1, so 0 can stand for an end that was never accepted, which has no name
      // to look up. The lookup waits until here because a joint may come before its part.
      if (joint.fromLine && !names.count(joint.from))
        Problem(joint.fromLine, "joint " + QuoteText(joint.name) + " comes " + fmt::kFrom + " " +
                                    QuoteText(joint.from) + ", which is no " + fmt::kPart + " of the file");
      if (joint.toLine && !names.count(joint.to))
        Problem(joint.toLine, "joint " + QuoteText(joint.name) + " goes " + fmt::kTo + " " + QuoteText(joint.to) +
                                  ", which is no " + fmt::kPart + " of the file");
    }
  }

private:
  enum class Block { None, Part, Joint };

  void Problem(std::uint64_t line, std::string what) { problems_.AtLine(line, std::move(what)); }

  // What the block that ends now lacks.
  void EndBlock() {
    if (block_ == Block::Part) {
      // back() is the block's own record: block_ is set only after the record was added, and only
      // another part or joint line adds one, after calling EndBlock.
      const UniPart& part = uni_.parts.back();
      for (const char* keyword : fmt::kPartLines)
        if (!seen_.count(keyword))
          Problem(part.line, Str(fmt::kPart) + " " + QuoteText(part.name) + " has no " + keyword + " line");
    } else if (block_ == Block::Joint) {
      const UniJoint& joint = uni_.joints.back();
      for (const char* keyword : fmt::kJointLines)
        if (!seen_.count(keyword))
          Problem(joint.line, Str(fmt::kJoint) + " " + QuoteText(joint.name) + " has no " + keyword + " line");
    }
    block_ = Block::None;
    seen_.clear();
  }

  // False, with a problem, when the keyword is out of place or repeated.
  bool Place(const TextLine& line, std::string_view keyword, Block block) {
    if (block_ != block) {
      Problem(line.number, std::string(keyword) + " outside a " + (block == Block::Part ? fmt::kPart : fmt::kJoint));
      return false;
    }
    // Recorded before the values are parsed: a malformed line counts as present and is not
    // reported as missing too. A repeated line is refused, so the first one's values stay.
    if (!seen_.insert(std::string(keyword)).second) {
      Problem(line.number, "a second " + std::string(keyword) + " line");
      return false;
    }
    return true;
  }

  void Part(const TextLine& line, std::string_view rest) {
    EndBlock();
    // Returning here leaves block_ at None, so the lines meant for the nameless part are reported
    // as out of place instead of changing the part before it.
    if (rest.empty()) return Problem(line.number, Str(fmt::kPart) + " has no name");
    uni_.parts.push_back({std::string(rest), {}, {}, line.number});
    block_ = Block::Part;
  }

  void PartPoint(const TextLine& line, const Keyword& kw) {
    if (!Place(line, kw.word, Block::Part)) return;
    const std::vector<std::string_view> words = SplitWords(kw.rest);
    const auto point = PointOfWords(words, 0);
    if (!point || words.size() != 3) return Problem(line.number, std::string(kw.word) + " is not three numbers");
    (kw.word == fmt::kDim ? uni_.parts.back().dim : uni_.parts.back().origin) = *point;
  }

  void Joint(const TextLine& line, std::string_view rest) {
    EndBlock();
    if (rest.empty()) return Problem(line.number, Str(fmt::kJoint) + " has no name");
    UniJoint joint;
    joint.name = std::string(rest);
    joint.line = line.number;
    uni_.joints.push_back(std::move(joint));
    block_ = Block::Joint;
  }

  void JointEnd(const TextLine& line, const Keyword& kw) {
    if (!Place(line, kw.word, Block::Joint)) return;
    const auto end = ParseNamedPoint(kw.rest);
    if (!end || end->name.empty())
      return Problem(line.number,
                     std::string(kw.word) + " is not '" + std::string(kw.word) + " " + fmt::kPart + " X Y Z'");
    UniJoint& joint = uni_.joints.back();
    const TextPoint point{end->x, end->y, end->z};
    // Only an accepted line sets the name, point and line number, so Finish checks no half-read
    // end.
    if (kw.word == fmt::kFrom) {
      joint.from = std::string(end->name);
      joint.offset = point;
      joint.fromLine = line.number;
    } else {
      joint.to = std::string(end->name);
      joint.toOffset = point;
      joint.toLine = line.number;
    }
  }

  void Axes(const TextLine& line, std::string_view rest) {
    if (!Place(line, fmt::kAxes, Block::Joint)) return;
    UniJoint& joint = uni_.joints.back();
    rest = TrimEnd(rest);
    if (rest == fmt::kDefaultAxes) {
      joint.defaultAxes = true;
      return;
    }
    const std::vector<std::string_view> words = SplitWords(rest);
    bool ok = words.size() == 3;
    for (std::size_t k = 0; ok && k < 3; ++k) {
      std::string_view word = words[k];
      // Axis k has to stand at place k; only its sign is free. In the form the message below
      // shows, '-X Y Z' gives negated true, false, false. A word of the sign alone becomes empty
      // and fails the length test.
      joint.negated[k] = !word.empty() && word.front() == fmt::kNegated;
      if (joint.negated[k]) word.remove_prefix(1);
      ok = word.size() == 1 && word[0] == fmt::kAxisLetters[k];
    }
    if (!ok)
      Problem(line.number, Str(fmt::kAxes) + " " + QuoteText(rest) + " are neither '" + fmt::kDefaultAxes +
                               "' nor '[-]X [-]Y [-]Z'");
  }

  void Range(const TextLine& line, std::string_view rest) {
    if (!Place(line, fmt::kRange, Block::Joint)) return;
    const std::vector<std::string_view> words = SplitWords(rest);
    std::array<double, 6> ranges{};
    bool ok = words.size() == 3;
    for (std::size_t k = 0; ok && k < 3; ++k) {
      const std::size_t comma = words[k].find(fmt::kRangeSeparator);
      // Without a separator, comma + 1 would wrap to 0 and the whole word would be read as the
      // high value, hence the test on both halves.
      const auto low = comma == std::string_view::npos ? std::nullopt : ParseNumber(words[k].substr(0, comma));
      const auto high = comma == std::string_view::npos ? std::nullopt : ParseNumber(words[k].substr(comma + 1));
      ok = low && high;
      // Pair k fills places 2k and 2k + 1, so the third pair goes to 4 and 5.
      if (ok) ranges[2 * k] = *low, ranges[2 * k + 1] = *high;
    }
    if (!ok)
      return Problem(line.number, Str(fmt::kRange) + " is not three pairs 'LOW" + fmt::kRangeSeparator + "HIGH'");
    // Stored only when all three pairs parsed, so a faulty line leaves the joint's ranges as they
    // were.
    uni_.joints.back().ranges = ranges;
  }

  ProblemSink& problems_;
  UniFile& uni_;
  bool seenTemplate_ = false;
  Block block_ = Block::None;
  std::set<std::string> seen_;  // the keywords of the current block
};

}  // namespace

Outcome ParseUni(std::string_view text, ProblemSink& problems, UniFile& uni) {
  uni = UniFile{};
  UniParser parser(problems, uni);
  return ParseLines(text, problems, parser);
}

Outcome ReadUni(const std::string& path, ReadProblems& problems, UniFile& uni) {
  return ReadInputWith(path, problems, uni, ParseUni);
}

}  // namespace brix
