#include "writers/joint_descs.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;
using Records = std::vector<std::string>;

const char kExample[] = "chest, lft_uprarm, LeftShoulder, +, +, +, 140, 360, 320, 30, 340, 90";

// "parent|child|joint|signs|ranges", signs as "-" or "+" for X, Y, Z.
std::string Describe(const JointDesc& d) {
  std::ostringstream out;
  out << d.parentName << "|" << d.childName << "|" << d.jointName << "|" << (d.negateX ? '-' : '+')
      << (d.negateY ? '-' : '+') << (d.negateZ ? '-' : '+') << "|";
  for (int k = 0; k < 6; ++k) out << (k ? " " : "") << d.ranges[k];
  return out.str();
}

Records DescribeAll(const JointDescList& list) {
  Records records;
  for (const JointDesc& d : list) records.push_back(Describe(d));
  return records;
}

class JointDescsTest : public ::testing::Test {
protected:
  JointDescList Load(const std::string& contents) {
    WriteBytes(path, contents);
    JointDescList list;
    EXPECT_TRUE(LoadJointDescs(list, path));
    return list;
  }

  TempDir dir;
  std::string path = dir.File("JointInfo.txt");
};

TEST_F(JointDescsTest, Parsing) {
  const std::string good = "a b c + + + 1 2 3 4 5 6";
  const std::string good2 = "d e f - - - 7 8 9 10 11 12";
  const std::string rec = "a|b|c|+++|1 2 3 4 5 6";
  const std::string rec2 = "d|e|f|---|7 8 9 10 11 12";
  // A first line cut after 4095 characters, its rest read as the next line.
  const std::string padded = good + std::string(4095 - good.size(), ' ');
  const std::string straddling = good + std::string(4093 - good.size(), ' ') + "xy";

  struct Case {
    const char* what;
    std::string contents;
    Records expected;
  };
  const Case cases[] = {
      {"the example after its word", kExample, {"chest|lft_uprarm|LeftShoulder|+++|140 360 320 30 340 90"}},
      {"the example with its word",
       std::string("Example: ") + kExample,
       {"Example:|chest|lft_uprarm|+++|0 140 360 320 30 340"}},
      {"signs by their first character", "a b c - + -x 1 2 3 4 5 6", {"a|b|c|-+-|1 2 3 4 5 6"}},
      {"eleven fields end the file", good + "\na b c + + + 1 2 3 4 5\n" + good2 + "\n", {rec}},
      {"an empty line ends the file", good + "\n\n" + good2 + "\n", {rec}},
      {"an empty first line", "\n" + good, {}},
      {"tabs separate nothing", "a\tb\tc\t+\t+\t+\t1\t2\t3\t4\t5\t6", {}},
      {"a tab stays in its field", "a\tx b c + + + 1 2 3 4 5 6", {"a\tx|b|c|+++|1 2 3 4 5 6"}},
      {"runs of separators count as one", "a;;b, c,+ ,+,,+;1;2;3;4;5;6\r\r", {rec}},
      {"numbers by their leading decimal part",
       "a b c + + + 12.5abc abc -3 \t7 1e2x .5",
       {"a|b|c|+++|12.5 0 -3 7 100 0.5"}},
      {"fields after the twelfth are ignored", good + " 7 8 extra", {rec}},
      {"CR LF line ends", good + "\r\n" + good2 + "\r\n", {rec, rec2}},
      {"a last line without its end", good + "\n" + good2, {rec, rec2}},
      {"names are cut",
       std::string(70, 'p') + " " + std::string(65, 'c') + " " + std::string(300, 'j') + " + + + 1 2 3 4 5 6",
       {std::string(64, 'p') + "|" + std::string(64, 'c') + "|" + std::string(256, 'j') + "|+++|1 2 3 4 5 6"}},
      {"a line of the longest length", padded + "\n" + good2, {rec, rec2}},
      {"the rest of a longer line is the next line", padded + good2 + "\n", {rec, rec2}},
      {"a field cut by the line length", straddling + "z e f - - - 7 8 9 10 11 12", {rec, "z|e|f|---|7 8 9 10 11 12"}},
      {"an empty file", "", {}},
      // Notepad's "UTF-8 with BOM": the mark is no part of the first name.
      {"a UTF-8 byte order mark", "\xEF\xBB\xBF" + good + "\n" + good2, {rec, rec2}},
      {"a byte order mark alone", "\xEF\xBB\xBF", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeAll(Load(c.contents)), c.expected) << c.what;
}

TEST_F(JointDescsTest, LoadingReplacesTheList) {
  JointDescList list = Load(std::string(kExample) + "\n");
  ASSERT_TRUE(LoadJointDescs(list, path));
  EXPECT_EQ(list.size(), 1u);
  const Outcome missing = LoadJointDescs(list, dir.File("missing.txt"));
  EXPECT_TRUE(list.empty());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::CannotOpen);
  EXPECT_EQ(missing.error().file, dir.File("missing.txt"));
}

TEST_F(JointDescsTest, Lookup) {
  const JointDescList list = Load(std::string(kExample) + "\nchest lft_uprarm Second + + + 0 0 0 0 0 0\n" +
                                  "lft_uprarm chest Reversed + + + 0 0 0 0 0 0\n");
  ASSERT_EQ(list.size(), 3u);
  const JointDesc* found = FindJointDesc(list, "CHEST", "LFT_UPRARM");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, &list[0]);  // the first of two for the same parts
  EXPECT_EQ(FindJointDesc(list, "lft_uprarm", "Chest"), &list[2]);
  EXPECT_EQ(FindJointDesc(list, "chest", "lft_uprar"), nullptr);
  EXPECT_EQ(FindJointDesc(JointDescList{}, "chest", "lft_uprarm"), nullptr);
}

}  // namespace
}  // namespace brix
