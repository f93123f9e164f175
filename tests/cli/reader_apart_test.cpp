// brix-convert over a scene on which the FBX and Collada reader crashes and
// a good one: the good one converts as on its own, the other is the one
// scene that cannot be read, and the run ends as for any such scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scene/assimp/assimp_scene.h"
#include "tests/cli/run_program.h"
#include "tests/support/assimp_crashes.h"

namespace brix {
namespace {

using namespace test;

// Brix's checks refuse every file assimp is known to crash on, so the
// reader here is one that always crashes, installed beside a copy of
// brix-convert: an FBX scene cannot be read, a glTF one beside it converts.
TEST(ReaderApartTest, ARunGoesOnPastAReaderThatCrashed) {
  if (!AssimpScenesRead()) GTEST_SKIP() << "built without assimp";
  namespace fs = std::filesystem;
  TempDir scenes, out, install;
  WriteBytes(scenes.File("bad.fbx"), assimp_crashes::Fbx());
  WriteBytes(scenes.File("good.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  const fs::path program = fs::path(install.path()) / "brix-convert";
  fs::copy_file(BRIX_CONVERT_PATH, program);
  WriteBytes(install.File("brix-assimp-reader"), "#!/bin/sh\nkill -SEGV $$\n");
  fs::permissions(install.File("brix-assimp-reader"), fs::perms::owner_all);
  const auto convert = [&](std::vector<std::string> args) {
    return RunProgram(program.string(), std::move(args), scenes.path());
  };

  const ProgramResult bad = convert({"--srf", "-o", out.path(), "bad.fbx"});
  EXPECT_EQ(bad.exitStatus, 1);
  EXPECT_NE(bad.out.find("bad.fbx"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("the FBX reader stopped on this file: it crashed (signal 11)"), std::string::npos)
      << bad.out;
  const ProgramResult good = convert({"--srf", "-o", out.path(), "good.obj"});
  EXPECT_EQ(good.exitStatus, 0) << good.out << good.err;
  const auto goodFiles = FilesBelow(out.path());
  ASSERT_EQ(goodFiles.count("good.SRF"), 1u);
  fs::remove(out.File("good.SRF"));

  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    const ProgramResult run = convert({"--srf", "--jobs", jobs, "-o", out.path(), "bad.fbx", "good.obj"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, bad.out + good.out);
    EXPECT_EQ(run.err,
              "brix-convert: 'bad.fbx': the run failed: The scene cannot be read: the FBX reader stopped on "
              "this file: it crashed (signal 11)\n");
    EXPECT_EQ(FilesBelow(out.path()), goodFiles);
    fs::remove(out.File("good.SRF"));
  }
}

// brix-convert finds the reader beside it or in ../libexec/brix/, as
// installed; without it, a scene of FBX or Collada says what is missing.
TEST(ReaderApartTest, TheReaderIsFoundBesideTheProgramOrInLibexec) {
  if (!AssimpScenesRead()) GTEST_SKIP() << "built without assimp";
  namespace fs = std::filesystem;
  TempDir scenes, out, install;
  WriteBytes(scenes.File("good.fbx"), assimp_crashes::Fbx());
  const fs::path built = BRIX_CONVERT_PATH;
  const fs::path reader = built.parent_path() / "brix-assimp-reader";
  struct Case {
    const char* program;
    const char* reader;  // where the reader is put, or nullptr
    const char* line;    // the log line after "Reading good.fbx"
  };
  const Case cases[] = {
      {"alone/brix-convert", nullptr,
       "The scene cannot be read: Brix's FBX and Collada reader brix-assimp-reader is missing from this installation"},
      {"beside/brix-convert", "beside/brix-assimp-reader", "Contains 1 meshes"},
      {"usr/bin/brix-convert", "usr/libexec/brix/brix-assimp-reader", "Contains 1 meshes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const fs::path program = fs::path(install.path()) / c.program;
    fs::create_directories(program.parent_path());
    fs::copy_file(built, program);
    if (c.reader) {
      fs::create_directories((fs::path(install.path()) / c.reader).parent_path());
      fs::copy_file(reader, fs::path(install.path()) / c.reader);
    }
    const ProgramResult run = RunProgram(program.string(), {"--srf", "-o", out.path(), "good.fbx"}, scenes.path());
    EXPECT_EQ(run.exitStatus, c.reader ? 0 : 1);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n', 17)), std::string("Reading good.fbx\n") + c.line) << run.out;
  }
}

}  // namespace
}  // namespace brix
