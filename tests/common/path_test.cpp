#include "common/path.h"

#include <gtest/gtest.h>

namespace brix {
namespace {

TEST(PathTest, SplitPath) {
  struct Case {
    const char* path;
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
  };
  const Case cases[] = {
      {"/models/chair.3ds", "", "/models/", "chair", ".3ds"},
#ifdef _WIN32
      {"C:\\models\\chair.3ds", "C:", "\\models\\", "chair", ".3ds"},
      {"d:/out/x.srf", "d:", "/out/", "x", ".srf"},
      {"C:file.3ds", "C:", "", "file", ".3ds"},
      {"C:\\", "C:", "\\", "", ""},
#else
      // Drive letters exist only on Windows.
      {"C:\\models\\chair.3ds", "", "C:\\models\\", "chair", ".3ds"},
      {"C:file.3ds", "", "", "C:file", ".3ds"},
#endif
      {"mixed\\dir/file.3DS", "", "mixed\\dir/", "file", ".3DS"},
      {"a.b.3ds", "", "", "a.b", ".3ds"},
      {"/models/", "", "/models/", "", ""},
      {"/models/README", "", "/models/", "README", ""},
      // A full stop in the directory is no extension.
      {"/v1.2/chair", "", "/v1.2/", "chair", ""},
      {"chair.", "", "", "chair", "."},
      {".3ds", "", "", "", ".3ds"},
      {"", "", "", "", ""},
      // A colon after the first character is no drive.
      {"ab:c.3ds", "", "", "ab:c", ".3ds"},
      {"1:x", "", "", "1:x", ""},
  };
  for (const Case& c : cases) {
    PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.drive, c.drive) << c.path;
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
    EXPECT_EQ(BaseName(c.path), c.name) << c.path;
    EXPECT_EQ(DirectoryOf(c.path), std::string(c.drive) + c.directory) << c.path;
  }
}

TEST(PathTest, JoinAndFinalSeparator) {
  struct Case {
    const char* directory;
    const char* joined;  // JoinPath(directory, "x.srf")
    const char* final;   // WithFinalSeparator(directory)
  };
  const Case cases[] = {
      {"/out", "/out/x.srf", "/out/"},
      {"/out/", "/out/x.srf", "/out/"},
      {"C:\\out\\", "C:\\out\\x.srf", "C:\\out\\"},
      {"C:\\out", "C:\\out/x.srf", "C:\\out/"},
      {"/", "/x.srf", "/"},
      // An empty directory is the current one: nothing is put in front.
      {"", "x.srf", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinPath(c.directory, "x.srf"), c.joined) << c.directory;
    EXPECT_EQ(WithFinalSeparator(c.directory), c.final) << c.directory;
    EXPECT_EQ(EndsWithSeparator(c.final), *c.final != '\0') << c.directory;
  }
}

TEST(PathTest, IsSafeName) {
  struct Case {
    std::string name;
    bool safe;
  };
  const Case cases[] = {
      {"Chair", true},     {"a.b", true},        {".hidden", true}, {"...", true},   {"with space", true},
      {"\xe9t\xe9", true},  // bytes of the ANSI code page above 0x7f
      {"", false},         {".", false},         {"..", false},     {"a/b", false},  {"a\\b", false},
      {"/", false},        {"tab\there", false}, {"line\n", false}, {"cr\r", false}, {std::string("nul\0x", 5), false},
      {"del\x7f", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSafeName(c.name), c.safe) << '"' << c.name << '"';
    // A name given for a whole run may also be empty: none.
    EXPECT_EQ(IsSafeGivenName(c.name), c.safe || c.name.empty()) << '"' << c.name << '"';
  }
}

TEST(PathTest, WindowsForbidsName) {
  struct Case {
    std::string name;
    bool forbidden;
  };
  const Case cases[] = {
      {"chair.SRF", false}, {"a:b.SRF", true},       {"a<b", true},          {"a>b", true},
      {"a\"b", true},       {"a|b", true},           {"a?b", true},          {"a*b", true},
      {"tab\t", true},      {"CON", true},           {"con.SRF", true},      {"Nul.tar.gz", true},
      {"aux", true},        {"prn.1.SRF", true},     {"COM1.SRF", true},     {"lpt9", true},
      {"COM0", false},      {"COM10", false},        {"com\xC2\xB9", true},  {"LPT\xC2\xB3.x", true},
      {"console", false},   {"xcon", false},         {"con_.SRF", false},    {"nul_", false},
      {"a.con", false},     {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsForbidsName(c.name), c.forbidden) << '"' << c.name << '"';
}

}  // namespace
}  // namespace brix
