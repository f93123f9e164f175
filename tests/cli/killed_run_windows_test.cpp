// brix-convert.exe ended at a random moment of its run (TerminateProcess, as
// a crash or the task manager ends it): every file it had not finished was
// marked for deletion and is gone with the process, and the files it
// finished are whole. Windows' counterpart of KilledRunTest.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"
// Last: windows.h defines S_OK and E_FAIL as macros.
#include "tests/cli/run_program.h"

namespace brix {
namespace {

using namespace test;
using Clock = std::chrono::steady_clock;

std::string MeshName(int i) { return "m" + std::to_string(100000 + i).substr(1); }

constexpr int kMeshes = 2000;
constexpr int kKills = 6;

// A run of --srf of scene into out, ended after delay (none: run to its
// end). Its exit code (1 for an ended run).
DWORD RunFor(const std::string& scene, const std::string& out, const TempDir& streams, std::optional<Clock::duration> delay) {
  const HANDLE process =
      StartProgram(BRIX_CONVERT_PATH, {"--srf", "-o", out, scene}, streams.File("out"), streams.File("err"));
  if (!process) return DWORD(-1);
  if (delay) {
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(*delay).count();
    if (::WaitForSingleObject(process, DWORD(milliseconds)) == WAIT_TIMEOUT) ::TerminateProcess(process, 1);
  }
  ::WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process, &code);
  ::CloseHandle(process);
  return code;
}

TEST(KilledRunWindowsTest, NoUnfinishedFileOutlivesTheProcess) {
  TempDir scenes, work, streams;
  SceneBuilder b;
  for (int i = 0; i < kMeshes; ++i) b.Mesh(TriangleMesh(MeshName(i), {0, 0, 0}, {1, 0, 0}, {0, 1, float(i % 7)}));
  const std::string scene = scenes.File("many.3ds");
  WriteBytes(scene, b.WithoutKeyframer().Build());

  // A whole run, for the span the kills are spread over.
  const std::string whole = work.File("whole");
  std::filesystem::create_directory(whole);
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(RunFor(scene, whole, streams, std::nullopt), 0u);
  const Clock::duration span = Clock::now() - start;
  const std::vector<std::string> names = DirectoryEntries(whole);
  ASSERT_EQ(names.size(), std::size_t(kMeshes));

  std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<Clock::rep> moment(0, span.count());
  int killedMidway = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const std::string fresh = work.File("fresh" + std::to_string(kill));
    std::filesystem::create_directory(fresh);
    const DWORD code = RunFor(scene, fresh, streams, Clock::duration(moment(random)));
    // The system closes an ended process's files just after it has ended.
    std::vector<std::string> left = DirectoryEntries(fresh);
    for (int wait = 0; wait < 100 && !left.empty() && left.front().front() == '.'; ++wait) {
      ::Sleep(50);
      left = DirectoryEntries(fresh);
    }
    if (code == 1 && !left.empty() && left.size() < std::size_t(kMeshes)) ++killedMidway;
    for (const std::string& name : left) {
      EXPECT_NE(name.front(), '.') << "kill " << kill << " left " << name;
      if (name.front() != '.') {
        EXPECT_EQ(ReadBytes(fresh + "/" + name), ReadBytes(whole + "/" + name)) << name;
      }
    }
  }
  std::printf("%d of %d kills while writing\n", killedMidway, kKills);
}

}  // namespace
}  // namespace brix
