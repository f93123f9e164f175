// Faults of the UNI and .Furn files, each named with its line.
#include <gtest/gtest.h>

#include <cmath>

#include "readers/furn_reader.h"
#include "readers/uni_reader.h"
#include "tests/support/text_mode.h"

namespace brix {
namespace {

using namespace test;

// One damaged text and the first problem it has to give. The line is counted in the damaged text,
// not in the one it was made from.
struct FaultCase {
  const char* name;
  std::string text;
  std::uint64_t line;    // 0: the file as a whole
  const char* expected;  // the start of the first problem's text
};

// The text with its line (from 1) replaced, or removed when with is empty.
std::string ReplaceLine(const std::string& text, std::uint64_t number, const std::string& with) {
  std::size_t begin = 0;
  for (std::uint64_t n = 1; n < number; ++n) begin = text.find('\n', begin) + 1;
  const std::size_t end = text.find('\n', begin);
  std::string out = text;
  return with.empty() ? out.erase(begin, end + 1 - begin) : out.replace(begin, end - begin, with + "\r");
}

// Record has to be named by the caller, since no argument shows it; Parse is deduced from the
// function passed in.
template <typename Record, typename Parse>
void ExpectFaults(const std::vector<FaultCase>& cases, Parse parse) {
  for (const FaultCase& c : cases) {
    ReadProblems problems;
    ProblemSink sink("f", problems);
    // A new list, sink and record for each case, so that nothing left by one fault can reach the
    // next.
    Record record;
    EXPECT_FALSE(parse(c.text, sink, record)) << c.name;
    ASSERT_FALSE(problems.empty()) << c.name;
    EXPECT_EQ(problems[0].place, c.line ? ErrorPlace::Line : ErrorPlace::File) << c.name;
    EXPECT_EQ(problems[0].position, c.line) << c.name << ": " << problems[0].reason;
    EXPECT_EQ(problems[0].reason.rfind(c.expected, 0), 0u) << c.name << ": " << problems[0].reason;
  }
}

const std::string kFigure = Crlf(
    "TEMPLATE figure\n\n"
    "PART body\n\tDIM 4.00 4.00 2.00\n\tORIGIN 2.00 0.00 1.00\n\n"
    "PART left arm\n\tDIM 4.00 2.00 1.00\n\tORIGIN 0.00 1.00 -0.00\n\n"
    "\nJOINT Elbow\n\tFROM body 2.00 1.50 -0.50\n\tAXES -X Y Z\n\tRANGE 0.00,90.00 0.00,0.00 -10.00,10.00\n"
    "\tTO left arm 0 0 0\n"
    "\nJOINT body_left arm\n\tFROM body 2.00 1.50 -0.50\n\tAXES X, Y, Z\n\tTO left arm 0 0 0\n");

TEST(UniReaderTest, ReadsEveryRecord) {
  ReadProblems problems;
  ProblemSink sink("figure.UNI", problems);
  UniFile uni;
  // The message is only evaluated when the assertion fails, so at(0) does not throw on the empty
  // list of a good parse.
  ASSERT_TRUE(ParseUni(kFigure, sink, uni)) << FormatProblem(problems.at(0));
  EXPECT_EQ(uni.templateName, "figure");
  ASSERT_EQ(uni.parts.size(), 2u);
  EXPECT_EQ(uni.parts[1].name, "left arm");
  EXPECT_EQ(uni.parts[1].origin.y, 1.0);
  // -0.0 compares equal to 0.0, so only the sign bit shows that the minus of "-0.00" was kept.
  EXPECT_TRUE(std::signbit(uni.parts[1].origin.z));
  ASSERT_EQ(uni.joints.size(), 2u);
  EXPECT_EQ(uni.joints[0].from, "body");
  EXPECT_EQ(uni.joints[0].to, "left arm");
  EXPECT_EQ(uni.joints[0].offset.z, -0.5);
  EXPECT_EQ(uni.joints[0].negated, (std::array<bool, 3>{true, false, false}));
  // The three pairs of the RANGE line lie flat, low then high for each axis: 0,90 then 0,0 then
  // -10,10.
  EXPECT_EQ(uni.joints[0].ranges, (std::array<double, 6>{0, 90, 0, 0, -10, 10}));
  EXPECT_EQ(uni.joints[0].line, 12u);
  // The second joint writes its axes as "X, Y, Z" with commas, which is read as the default, and
  // it has no RANGE line, so its ranges stay empty.
  EXPECT_TRUE(uni.joints[1].defaultAxes);
  EXPECT_FALSE(uni.joints[1].ranges);
}

TEST(UniReaderTest, FaultsNameTheirLine) {
  ExpectFaults<UniFile>(
      {
          {"FROM names no part", ReplaceLine(kFigure, 13, "\tFROM chest 2.00 1.50 -0.50"), 13,
           "joint 'Elbow' comes FROM 'chest', which is no PART of the file"},
          {"TO names no part", ReplaceLine(kFigure, 16, "\tTO arm 0 0 0"), 16,
           "joint 'Elbow' goes TO 'arm', which is no PART of the file"},
          {"TO is missing", ReplaceLine(kFigure, 16, ""), 12, "JOINT 'Elbow' has no TO line"},
          {"DIM is missing", ReplaceLine(kFigure, 4, ""), 3, "PART 'body' has no DIM line"},
          {"DIM twice", ReplaceLine(kFigure, 6, "\tDIM 1.00 1.00 1.00"), 6, "a second DIM line"},
          {"DIM with two numbers", ReplaceLine(kFigure, 4, "\tDIM 4.00 4.00"), 4, "DIM is not three numbers"},
          {"ORIGIN with a word", ReplaceLine(kFigure, 5, "\tORIGIN 2.00 zero 1.00"), 5, "ORIGIN is not three numbers"},
          {"FROM outside a joint", ReplaceLine(kFigure, 6, "\tFROM body 0 0 0"), 6, "FROM outside a JOINT"},
          {"FROM without numbers", ReplaceLine(kFigure, 13, "\tFROM body"), 13, "FROM is not 'FROM PART X Y Z'"},
          {"bad axes", ReplaceLine(kFigure, 14, "\tAXES X Z Y"), 14, "AXES 'X Z Y' are neither"},
          {"bad range", ReplaceLine(kFigure, 15, "\tRANGE 0.00,90.00 0.00"), 15, "RANGE is not three pairs"},
          {"unknown keyword", ReplaceLine(kFigure, 2, "SCALE 1 1 1"), 2, "unknown keyword 'SCALE'"},
          {"not a template", ReplaceLine(kFigure, 1, "BUILDING figure"), 1, "expected the TEMPLATE line first"},
          {"cut short", kFigure.substr(0, kFigure.size() - 2), 21, "the file ends inside this line"},
          {"empty", "", 0, "holds no TEMPLATE line"},
      },
      ParseUni);
}

const std::string kChair = Crlf(
    "ASM chair\nCAT FUR\nSOUL SoulFurniture\n"
    "MEMBER m_fSit := TRUE\nMEMBER m_sSides := \"F\"\nMEMBER m_dY := 0.00\n"
    "MEMBER m_dX0 := 0.00\nMEMBER m_dZ0 := 25.00\nMEMBER m_dX1 := 50.00\nMEMBER m_dZ1 := 25.00\n"
    "MEMBER m_dX2 := 50.00\nMEMBER m_dZ2 := -20.00\nMEMBER m_dX3 := 0.00\nMEMBER m_dZ3 := -20.00\n"
    "SCALE 0.500 1.000 0.500\n\n"
    "_1seat:\tSCALE 1.000 0.050 1.000\n\tPOS -0.000 -2.500 0.000\n\tSRF 1seat\n\tPAINT RGB 180,30,30\n\n"
    "_2 back:\tSCALE 1.000 0.500 0.100\n\tSRF 2 back\n\tPAINT maps\\oak.bmp\n\n");

TEST(FurnReaderTest, ReadsEveryRecord) {
  ReadProblems problems;
  ProblemSink sink("chair.Furn", problems);
  FurnFile furn;
  ASSERT_TRUE(ParseFurn(kChair, sink, furn)) << FormatProblem(problems.at(0));
  EXPECT_EQ(furn.objectName, "chair");
  EXPECT_EQ(furn.category, "FUR");
  // Stops the test when there is no seat, since the lines below reach through it.
  ASSERT_TRUE(furn.seat);
  EXPECT_EQ(furn.seat->sides, "F");
  // The digit in the member's name is the index: m_dZ2 is dZ[2] and m_dX1 is dX[1].
  EXPECT_EQ(furn.seat->dZ[2], -20.0);
  EXPECT_EQ(furn.seat->dX[1], 50.0);
  EXPECT_EQ(furn.scale.y, 1.0);
  ASSERT_EQ(furn.parts.size(), 2u);
  EXPECT_EQ(furn.parts[0].pos->y, -2.5);
  EXPECT_EQ(*furn.parts[0].paint->rgb, (std::array<int, 3>{180, 30, 30}));
  // The name is what stands between the underscore and the colon, spaces included.
  EXPECT_EQ(furn.parts[1].name, "2 back");
  EXPECT_FALSE(furn.parts[1].pos);
  EXPECT_EQ(furn.parts[1].paint->textureMap, "maps\\oak.bmp");
}

TEST(FurnReaderTest, FaultsNameTheirLine) {
  ExpectFaults<FurnFile>(
      {
          {"member missing", ReplaceLine(kChair, 9, ""), 4, "the seat has no m_dX1 member"},
          {"member twice", ReplaceLine(kChair, 9, "MEMBER m_dX0 := 1.00"), 9, "a second m_dX0 member"},
          {"unknown member", ReplaceLine(kChair, 6, "MEMBER m_dW := 0.00"), 6, "unknown member 'm_dW'"},
          {"member before m_fSit", ReplaceLine(kChair, 4, ""), 4, "member 'm_sSides' before m_fSit"},
          {"m_fSit not TRUE", ReplaceLine(kChair, 4, "MEMBER m_fSit := YES"), 4, "m_fSit is 'YES', not TRUE"},
          {"sides not quoted", ReplaceLine(kChair, 5, "MEMBER m_sSides := F"), 5, "m_sSides is not in double quotes"},
          {"member no number", ReplaceLine(kChair, 6, "MEMBER m_dY := low"), 6, "m_dY is not a number"},
          {"no box scale", ReplaceLine(kChair, 15, ""), 16, "part entry before the box SCALE line"},
          {"part without SRF", ReplaceLine(kChair, 19, ""), 17, "part '1seat' has no SRF line"},
          {"POS outside a part", ReplaceLine(kChair, 16, "\tPOS 0.000 0.000 0.000"), 16, "POS outside a part entry"},
          {"RGB past 255", ReplaceLine(kChair, 20, "\tPAINT RGB 256,0,0"), 20, "PAINT RGB is not three integers"},
          {"entry without scale", ReplaceLine(kChair, 17, "_1seat:"), 17, "part entry is not '_NAME:'"},
          {"no SOUL", ReplaceLine(kChair, 3, ""), 0, "has no SOUL line"},
          {"not furniture", ReplaceLine(kChair, 1, "TEMPLATE chair"), 1, "expected the ASM line first"},
      },
      ParseFurn);
}

}  // namespace
}  // namespace brix
