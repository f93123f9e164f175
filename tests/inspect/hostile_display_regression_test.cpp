// brix-inspect on names and values meant to mislead: the FILE argument and
// names inside files holding control and bidirectional formatting
// characters are shown escaped in every form; numbers beyond single
// precision are a problem in every text format; --dump and --json --dump
// print what the records hand over, the same as a whole tree would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/scene_builder.h"

#include "tests/cli/run_program.h"
#include "tests/support/text_mode.h"

namespace brix {
namespace {

using namespace test;

ProgramResult Inspect(const std::vector<std::string>& args) { return RunProgram(BRIX_INSPECT_PATH, args); }

// Not used on Windows, whose file names cannot hold control characters.
[[maybe_unused]] bool HasRawControl(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    if ((u < 0x20 && text[i] != '\n') || u == 0x7F) return true;
    if (u == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      return true;  // U+0080-U+009F
    if (u == 0xE2 && i + 2 < text.size() &&
        (text.compare(i, 3, "\xe2\x80\xae") == 0 || text.compare(i, 3, "\xe2\x81\xa6") == 0))
      return true;
  }
  return false;
}

// A template whose name holds a UTF-8 C1 control, a right-to-left override,
// an isolate and a raw C1 byte (the reader refuses C0 controls and DEL in
// a line; the FILE argument holds those).
const std::string kHostileName = "t\xc2\x9b\xe2\x80\xae\xe2\x81\xa6\x9bx";
const std::string kUni =
    Crlf("TEMPLATE " + kHostileName + "\n\nPART body\n\tDIM 4.00 4.00 2.00\n\tORIGIN 2.00 0.00 1.00\n\n");

TEST(InspectDisplayRegressionTest, ControlAndBidirectionalCharactersAreEscapedInEveryForm) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: file names cannot hold control characters";
#else
  TempDir dir;
  const std::string file = dir.File(
      "bell\x07\x1b"
      "]0;x\xe2\x80\xae.UNI");
  WriteBytes(file, kUni);
  struct Case {
    std::vector<std::string> options;
    std::string shown;  // a piece of the output
  };
  const std::vector<Case> cases = {
      {{}, "bell\\x07\\x1B]0;x\\u202E.UNI: UNI\n  template: t\\u009B\\u202E\\u2066\\x9Bx\n"},
      {{"--dump"}, "template = t\\u009B\\u202E\\u2066\\x9Bx\n"},
      // JSON: what is not UTF-8 is escaped as the text forms show it.
      {{"--json"}, "\"template\": \"t\\u009b\\u202e\\u2066\\\\x9Bx\""},
      {{"--json", "--dump"}, "bell\\u0007\\u001b]0;x\\u202e.UNI\",\n      \"kind\": \"UNI\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back(file);
    const ProgramResult result = Inspect(args);
    EXPECT_EQ(result.exitStatus, 0) << c.options.size();
    EXPECT_NE(result.out.find(c.shown), std::string::npos) << result.out;
    EXPECT_FALSE(HasRawControl(result.out)) << result.out;
    if (!c.options.empty() && c.options[0] == "--json") {
      EXPECT_EQ(nlohmann::json::parse(result.out)["files"][0]["summary"].is_null(), c.options.size() == 2);
    }
  }
  // The --dump form headed by each file, and a problem's file, escaped too.
  WriteBytes(dir.File("cut\x1b.UNI"), "TEMPLATE x");
  const ProgramResult two = Inspect({"--dump", file, dir.File("cut\x1b.UNI")});
  EXPECT_NE(two.out.find("== " + dir.File("cut\\x1B.UNI") + "\n"), std::string::npos);
  EXPECT_NE(two.out.find(dir.File("cut\\x1B.UNI") + ": line 1: "), std::string::npos);
  EXPECT_FALSE(HasRawControl(two.out)) << two.out;
#endif
}

TEST(InspectDisplayRegressionTest, NumbersBeyondSinglePrecisionAreAProblemInEveryTextFormat) {
  TempDir dir;
  const std::string far = "1" + std::string(39, '0') + ".000";  // 1e39
  struct Case {
    const char* name;
    std::string text;
    const char* problem;  // after "FILE: "
  };
  const std::vector<Case> cases = {
      {"far.Bldg", "BUILDING b\n\n\tVERTEX " + far + " 0.000 0.000 // 0\n",
       "line 3: VERTEX is not 'VERTEX X Y Z // N'"},
      {"far.UNI", "TEMPLATE t\n\nPART body\n\tDIM " + far + " 4.00 2.00\n\tORIGIN 2.00 0.00 1.00\n",
       "line 4: DIM is not three numbers"},
      {"far.Furn", "ASM a\nCAT FUR\nSOUL S\nSCALE 0.010 " + far + " 0.010\n", "line 4: "},
  };
  for (const Case& c : cases) {
    WriteBytes(dir.File(c.name), Crlf(c.text));
    const ProgramResult result = Inspect({"--check", dir.File(c.name)});
    EXPECT_EQ(result.exitStatus, 1) << c.name;
    EXPECT_EQ(result.out.rfind(dir.File(c.name) + ": " + c.problem, 0), 0u) << result.out;
  }
  // At the edge of single precision a value is still one.
  WriteBytes(dir.File("edge.UNI"),
             Crlf("TEMPLATE t\n\nPART body\n\tDIM 340282346638528859811704183484516925440.00 4.00 2.00\n"
                  "\tORIGIN 2.00 0.00 1.00\n\n"));
  EXPECT_EQ(Inspect({"--check", dir.File("edge.UNI")}).out, "");
}

}  // namespace
}  // namespace brix
