/*
 * Feeds building texts held in memory to the parser and checks the records or the problems that
 * come back. One well-formed sample serves twice: parsed whole to check its fields, and copied
 * with one line replaced to provoke a single fault. A helper ties each parse to the caller's
 * problem list and to a fixed file name that the formatted messages carry. The last test grows its
 * own text up to the limit on non-empty lines and then one line past it. Positions count from 1
 * and include empty lines, so the sample's layout and the expected numbers must change together.
 */
#include "readers/bldg_reader.h"

#include <gtest/gtest.h>

#include "readers/text_lines.h"

#include "tests/support/scene_builder.h"
#include "tests/support/text_mode.h"

namespace brix {
namespace {

using namespace test;

// A building as the building run writes it ("\r\n" in the OBJECT and REGION
// formats, stored as CR CR LF).
const std::string kHouse = Crlf(
    "BUILDING house\n\n\tSOUL SoulFurniture\n\n"
    "\tVERTEX 0.000 0.000 0.000 // 0\n\tVERTEX 10.000 0.000 0.000 // 1\n"
    "\tVERTEX 10.000 10.000 0.000 // 2\n\tVERTEX 0.000 10.000 -0.500 // 3\n\n"
    "\tOBJECT chimney 1.00,2.00,-5.00\r\n"
    "\r\nREGION\t// 1\r\n"
    "\tESIDE 0, 3, 2, 1 \t//zminus (E1 wall (north))\n\n"
    "\tISIDE 0, 1, 2, 3 \t//zplus (I1)\n\n"
    "\tPORTAL 3, 2, 1, 0\n"
    "\tOBJECT table 5.00,0.00,5.00\r\n"
    "\r\nREGION\t// 65535\r\n\n\n");

// The sink writes into the caller's list, so the problems can still be read after the sink is
// gone. The text comes from memory, and the name is just the label that FormatProblem puts in
// front.
Outcome Parse(const std::string& text, ReadProblems& problems, BldgFile& bldg) {
  ProblemSink sink("house.Bldg", problems);
  return ParseBldg(text, sink, bldg);
}

TEST(BldgReaderTest, ReadsEveryRecord) {
  ReadProblems problems;
  BldgFile bldg;
  // The part after << is evaluated only when the assertion fails, so at(0) does not throw on the
  // empty list of a good parse.
  ASSERT_TRUE(Parse(kHouse, problems, bldg)) << FormatProblem(problems.at(0));
  EXPECT_EQ(bldg.name, "house");
  EXPECT_TRUE(bldg.hasSoul);
  EXPECT_EQ(bldg.soulClass, "SoulFurniture");
  ASSERT_EQ(bldg.vertices.size(), 4u);
  EXPECT_EQ(bldg.vertices[2].x, 10.0);
  EXPECT_EQ(bldg.vertices[3].z, -0.5);
  ASSERT_EQ(bldg.objects.size(), 1u);
  EXPECT_EQ(bldg.objects[0].srfName, "chimney");
  EXPECT_EQ(bldg.objects[0].position.z, -5.0);
  EXPECT_EQ(bldg.objects[0].line, 10u);
  ASSERT_EQ(bldg.regions.size(), 2u);
  const BldgRegion& one = bldg.regions[0];
  EXPECT_EQ(one.number, 1);
  EXPECT_EQ(one.line, 12u);
  ASSERT_EQ(one.sides.size(), 3u);
  EXPECT_EQ(one.sides[0].kind, kBldgExterior);
  EXPECT_EQ(one.sides[0].corners, (std::array<std::int32_t, 4>{0, 3, 2, 1}));
  EXPECT_EQ(one.sides[0].direction, "zminus");
  // Only the outer parentheses delimit the name: "(E1 wall (north))" keeps its inner pair.
  EXPECT_EQ(one.sides[0].meshName, "E1 wall (north)");
  EXPECT_EQ(one.sides[1].kind, kBldgInterior);
  EXPECT_EQ(one.sides[1].meshName, "I1");
  EXPECT_EQ(one.sides[2].kind, kBldgPortal);
  EXPECT_EQ(one.sides[2].corners, (std::array<std::int32_t, 4>{3, 2, 1, 0}));
  ASSERT_EQ(one.objects.size(), 1u);
  EXPECT_EQ(one.objects[0].srfName, "table");
  EXPECT_EQ(bldg.regions[1].number, 65535);
  // A REGION line followed by nothing but empty lines still gives a record, with no sides.
  EXPECT_TRUE(bldg.regions[1].sides.empty());
}

// SOUL and REGION are both optional, and a bare LF ends a line as well as CR LF does.
TEST(BldgReaderTest, WithoutSoulAndWithPlainLineEnds) {
  ReadProblems problems;
  BldgFile bldg;
  ASSERT_TRUE(Parse("BUILDING b\n\n\tVERTEX 1.000 2.000 3.000 // 0\n", problems, bldg));
  EXPECT_FALSE(bldg.hasSoul);
  EXPECT_EQ(bldg.vertices.size(), 1u);
}

TEST(BldgReaderTest, BrokenLinesNameTheirLine) {
  // Each case replaces one line of kHouse (by its number); the first problem
  // names that line.
  struct Case {
    const char* name;
    std::string text;
    std::uint64_t line;  // 0: the file as a whole
    const char* expected;
  };
  // Skips number - 1 line ends to find the start, so for 3 it passes two. The replaced span stops
  // before the LF and takes the old CRs with it; the added "\r" makes the line end in CR LF again,
  // and the lines after it keep their numbers.
  auto replaceLine = [](std::uint64_t number, const std::string& with) {
    std::string text = kHouse;
    std::size_t begin = 0;
    for (std::uint64_t n = 1; n < number; ++n) begin = text.find('\n', begin) + 1;
    const std::size_t end = text.find('\n', begin);
    return text.replace(begin, end - begin, with + "\r");
  };
  const Case cases[] = {
      {"side names a missing vertex", replaceLine(15, "\tISIDE 0, 1, 2, 4 \t//zplus (I1)"), 15,
       "corner 3 names vertex 4, but the file has 4 vertices"},
      {"negative corner", replaceLine(17, "\tPORTAL -1, 2, 1, 0"), 17, "corner 0 names vertex -1"},
      {"three corners", replaceLine(17, "\tPORTAL 3, 2, 1"), 17, "PORTAL corners are not four numbers"},
      {"side without comment", replaceLine(15, "\tISIDE 0, 1, 2, 3"), 15, "ISIDE lacks its comment"},
      {"unknown direction", replaceLine(15, "\tISIDE 0, 1, 2, 3 \t//up (I1)"), 15, "unknown direction 'up'"},
      {"comment without mesh", replaceLine(15, "\tISIDE 0, 1, 2, 3 \t//zplus"), 15, "ISIDE comment 'zplus' is not"},
      {"vertex numbered wrongly", replaceLine(6, "\tVERTEX 10.000 0.000 0.000 // 7"), 6,
       "VERTEX numbered 7 is vertex 1"},
      {"vertex with a word", replaceLine(6, "\tVERTEX 10.000 zero 0.000 // 1"), 6, "VERTEX is not 'VERTEX X Y Z // N'"},
      {"vertex with inf", replaceLine(6, "\tVERTEX inf 0.000 0.000 // 1"), 6, "VERTEX is not"},
      {"object without position", replaceLine(10, "\tOBJECT chimney"), 10, "OBJECT is not 'OBJECT NAME X,Y,Z'"},
      {"region number too big", replaceLine(12, "REGION\t// 65536"), 12, "region number 65536 is outside 0 to 65535"},
      {"region given twice", replaceLine(20, "REGION\t// 1"), 20, "region 1 is given a second time"},
      {"region without number", replaceLine(12, "REGION"), 12, "REGION is not 'REGION // N'"},
      {"side before any region", replaceLine(10, "\tPORTAL 0, 1, 2, 3"), 10, "PORTAL outside a REGION block"},
      {"vertex inside a region", replaceLine(18, "\tVERTEX 1.000 1.000 1.000 // 4"), 18,
       "VERTEX inside a REGION block"},
      {"unknown keyword", replaceLine(9, "\tWINDOW 1"), 9, "unknown keyword 'WINDOW'"},
      {"second building", replaceLine(2, "BUILDING again"), 2, "a second BUILDING line"},
      {"soul late", replaceLine(9, "\tSOUL Late"), 9, "SOUL after the corner points"},
      {"not a building", replaceLine(1, "ASM chair"), 1, "expected the BUILDING line first"},
      {"control character", replaceLine(3, "\tSOUL So\x01ul"), 3, "holds the control character 1"},
      {"cut inside a line", kHouse.substr(0, kHouse.size() - 3), 21, "the file ends inside this line"},
      {"empty file", "", 0, "holds no BUILDING line"},
  };
  for (const Case& c : cases) {
    ReadProblems problems;
    BldgFile bldg;
    EXPECT_FALSE(Parse(c.text, problems, bldg)) << c.name;
    // Stops the whole test here, because the checks below index problems[0].
    ASSERT_FALSE(problems.empty()) << c.name;
    EXPECT_EQ(problems[0].place, c.line ? ErrorPlace::Line : ErrorPlace::File) << c.name;
    EXPECT_EQ(problems[0].position, c.line) << c.name;
    // With start position 0, rfind can match only at the beginning, so this compares a prefix; the
    // reason may go on after the expected words.
    EXPECT_EQ(problems[0].reason.rfind(c.expected, 0), 0u) << c.name << ": " << problems[0].reason;
  }
}

TEST(BldgReaderTest, ProblemLineNamesFileAndLine) {
  ReadProblems problems;
  BldgFile bldg;
  EXPECT_FALSE(Parse("BUILDING b\nREGION\t// 0\n\tPORTAL 0, 0, 0, 0\n", problems, bldg));
  // One problem for each of the portal's four corners: the reader does not stop at the first bad
  // index.
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(FormatProblem(problems[0]), "house.Bldg: line 3: corner 0 names vertex 0, but the file has 0 vertices");
}

}  // namespace
}  // namespace brix

namespace brix {
namespace {

TEST(BldgReaderLimitsTest, MoreLinesThanAnyFileBrixWrites) {
  std::string text = "BUILDING b\n\n";
  // The BUILDING line counts towards the limit and the empty line does not, so kMaxTextLines - 1
  // vertices bring the text exactly to the limit, which is still accepted.
  for (std::size_t i = 0; i + 1 < kMaxTextLines; ++i)
    text += "\tVERTEX 0.000 0.000 0.000 // " + std::to_string(i) + "\n";
  ReadProblems problems;
  BldgFile bldg;
  EXPECT_TRUE(Parse(text, problems, bldg));
  text += "\tVERTEX 0.000 0.000 0.000 // " + std::to_string(kMaxTextLines) + "\n";
  EXPECT_FALSE(Parse(text, problems, bldg));
  // The accepted parse added nothing to the shared list, so this one problem belongs to the second
  // parse. The limit is reported alone, although the added vertex's number is not its index
  // either.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(FormatProblem(problems[0]),
            "house.Bldg: line " + std::to_string(kMaxTextLines + 2) +
                ": more than 262144 lines that are not empty: larger than any file Brix writes");
}

}  // namespace
}  // namespace brix
