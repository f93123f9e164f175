// brix-convert --watch with real file changes in a temporary folder: a save
// by rename, a buffer rewritten, a scene broken and mended, a burst of
// saves, a pose added; Ctrl-C and SIGTERM end it between runs with nothing
// left behind.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "examples/example_scenes.h"
#include "tests/cli/run_program.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;

#ifndef _WIN32

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

// True once done() is, within ten seconds.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A file saved as modellers save: written to a temporary name, renamed over.
void SaveByRename(const std::string& path, const std::string& bytes) {
  WriteBytes(path + ".part", bytes);
  fs::rename(path + ".part", path);
}

class WatchTest : public ::testing::Test {
protected:
  WatchTest() { EXPECT_TRUE(examples::WriteExampleFiles(scenes.path())); }
  ~WatchTest() override {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  void Start(std::vector<std::string> args) {
    args.insert(args.begin(), "--watch");
    pid = StartProgram(BRIX_CONVERT_PATH, args, streams.File("out"), streams.File("err"),
                       [this] { return ::chdir(scenes.path().c_str()) == 0; });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor([&] { return Err().find("Ctrl-C ends\n") != std::string::npos; })) << Err();
  }
  std::string Out() const { return ReadBytes(streams.File("out")); }
  std::string Err() const { return ReadBytes(streams.File("err")); }
  // Waits for the count of finished runs to reach runs.
  bool RunsReach(std::size_t runs) const {
    return WaitFor([&] { return Count(Out(), " took ") >= runs; });
  }
  // Signals the watch and gives its exit status (-1: it did not exit).
  int Stop(int signal) {
    ::kill(pid, signal);
    int status = 0;
    const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
    pid = -1;
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TempDir scenes, out, streams;
  pid_t pid = -1;
};

TEST_F(WatchTest, ConvertsAgainOnEverySaveOfWhatWasRead) {
  Start({"-q", "--furn", "-o", out.path(), "chair/chair.gltf"});
  ASSERT_TRUE(RunsReach(1)) << Out();
  const std::string furn = ReadBytes(out.File("chair.Furn"));
  ASSERT_FALSE(furn.empty());
  const std::string gltf = ReadBytes(scenes.File("chair/chair.gltf"));
  const std::string bin = ReadBytes(scenes.File("chair/chair.bin"));

  // The scene saved by a rename, then its buffer rewritten in place.
  SaveByRename(scenes.File("chair/chair.gltf"), gltf);
  ASSERT_TRUE(RunsReach(2)) << Out();
  WriteBytes(scenes.File("chair/chair.bin"), bin);
  ASSERT_TRUE(RunsReach(3)) << Out();

  // A broken save fails and keeps the last good files; the next one mends.
  SaveByRename(scenes.File("chair/chair.gltf"), "{ broken");
  ASSERT_TRUE(RunsReach(4)) << Out();
  EXPECT_EQ(Count(Out(), "'chair/chair.gltf': >>Import or creation FAILED!\n"), 1u) << Out();
  EXPECT_EQ(ReadBytes(out.File("chair.Furn")), furn);
  SaveByRename(scenes.File("chair/chair.gltf"), gltf);
  ASSERT_TRUE(RunsReach(5)) << Out();
  EXPECT_EQ(Count(Out(), "'chair/chair.gltf': >>Import & creation successful\n"), 4u) << Out();

  // A burst of saves is converted once it settles, not once for each.
  for (int i = 0; i < 20; ++i) SaveByRename(scenes.File("chair/chair.gltf"), gltf);
  ASSERT_TRUE(RunsReach(6)) << Out();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LE(Count(Out(), " took "), 7u) << Out();

  // A file beside the scene that it does not read changes nothing.
  const std::size_t runs = Count(Out(), " took ");
  WriteBytes(scenes.File("chair/notes.txt"), "not read");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Count(Out(), " took "), runs);

  // Ctrl-C ends it with the last round's status, and leaves nothing behind.
  EXPECT_EQ(Stop(SIGINT), 0) << Err();
  for (const auto& [name, bytes] : FilesBelow(out.path())) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  EXPECT_FALSE(fs::exists(scenes.File("chair/chair.gltf.part")));
}

TEST_F(WatchTest, APoseAddedToMuscleModeIsConvertedAndTerminationEndsIt) {
  Start({"--muscle", "-o", out.path(), "face/face.3ds"});
  ASSERT_TRUE(RunsReach(1)) << Out();
  fs::copy_file(scenes.File("face/poses/frown.3ds"), scenes.File("face/poses/wink.3ds"));
  ASSERT_TRUE(RunsReach(2)) << Out();
  EXPECT_NE(Out().find("wink.3ds"), std::string::npos) << Out();
  // A failed last round is the exit status.
  SaveByRename(scenes.File("face/face.3ds"), "not a scene");
  ASSERT_TRUE(RunsReach(3)) << Out();
  EXPECT_EQ(Stop(SIGTERM), 1) << Err();
}

#endif

TEST(WatchOptionTest, ListingCannotBeWatched) {
  const ProgramResult listed = RunConvert({"--watch", "--list-outputs", "a.3ds"});
  EXPECT_EQ(listed.exitStatus, 2);
  EXPECT_NE(listed.err.find("--list-outputs excludes --watch"), std::string::npos) << listed.err;
}

}  // namespace
}  // namespace brix
