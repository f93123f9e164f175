// brix-convert killed at random moments and run under resource limits, as
// the built program: a kill leaves no temporary name beside a new target,
// and a temporary it left beside a replaced one goes with the next run that
// writes that target; memory running out fails the runs it hits, with a log
// line that says so, never the process; a file past the file size limit is
// a write error with its message, not the end of the process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/output_file.h"
#include "tests/cli/run_program.h"
#include "tests/support/output_checks.h"
#include "tests/support/sanitizers.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;
using Clock = std::chrono::steady_clock;

struct Limit {
  int resource;  // RLIMIT_AS or RLIMIT_FSIZE
  rlim_t bytes;
};

// brix-convert with args, started as a child with the limit set and every
// signal at its default (as a shell would start it); stdout and stderr go
// to the files given.
pid_t StartConvert(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath,
                   std::optional<Limit> limit = std::nullopt) {
  return StartProgram(BRIX_CONVERT_PATH, args, outPath, errPath, [&] {
    ::signal(SIGXFSZ, SIG_DFL);
    if (!limit) return true;
    rlimit bound{limit->bytes, limit->bytes};
    return ::setrlimit(limit->resource, &bound) == 0;
  });
}

// The wait status of the child.
int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

std::string Described(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// The hidden names of a folder: every temporary name shows up here.
std::vector<std::string> HiddenEntries(const std::string& path) {
  std::vector<std::string> hidden;
  for (const std::string& name : DirectoryEntries(path))
    if (name.front() == '.') hidden.push_back(name);
  return hidden;
}

std::string MeshName(int i) { return "m" + std::to_string(100000 + i).substr(1); }

// count tiny meshes, each of one triangle.
std::string TinyMeshes(int count) {
  SceneBuilder b;
  for (int i = 0; i < count; ++i) b.Mesh(TriangleMesh(MeshName(i), {0, 0, 0}, {1, 0, 0}, {0, 1, float(i % 7)}));
  return b.WithoutKeyframer().Build();
}

class KilledRunTest : public ::testing::Test {
protected:
  static constexpr int kMeshes = 2000;
  static constexpr int kKills = 10, kMaxKills = 40;

  KilledRunTest() { WriteBytes(scene, TinyMeshes(kMeshes)); }

  // A run of --srf into out, killed after delay (none: run to its end).
  // The wait status.
  int Run(const std::string& out, std::optional<Clock::duration> delay) {
    const pid_t pid = StartConvert({"--srf", "-o", out, scene}, streams.File("out"), streams.File("err"));
    if (delay) {
      std::this_thread::sleep_for(*delay);
      ::kill(pid, SIGKILL);
    }
    return WaitFor(pid);
  }

  TempDir scenes;
  TempDir work;
  TempDir streams;
  const std::string scene = scenes.File("many.3ds");
};

TEST_F(KilledRunTest, NoTemporaryBesideANewTargetAndALeftOneGoesWithTheNextRun) {
  // A whole run, for the span the kills are spread over.
  const std::string whole = work.File("whole");
  ::mkdir(whole.c_str(), 0755);
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(Described(Run(whole, std::nullopt)), "exit 0");
  const Clock::duration span = Clock::now() - start;
  ASSERT_EQ(DirectoryEntries(whole).size(), std::size_t(kMeshes));

  // Kill moments at random within the span; a kill that came before the
  // first file or after the last narrows the span, since a loaded machine
  // makes one run's timing a poor guide to the next. More kills follow
  // until one lands while files are being written.
  std::mt19937_64 random{std::random_device{}()};
  Clock::rep earliest = 0, latest = span.count();
  int killedMidway = 0, kills = 0;
  for (; kills < kKills || (killedMidway == 0 && kills < kMaxKills); ++kills) {
    // Into an empty folder: every target is new.
    const std::string fresh = work.File("fresh" + std::to_string(kills));
    ::mkdir(fresh.c_str(), 0755);
    const Clock::rep at = std::uniform_int_distribution<Clock::rep>(earliest, latest)(random);
    const int status = Run(fresh, Clock::duration(at));
    const std::size_t written = DirectoryEntries(fresh).size();
    if (WIFSIGNALED(status) && written > 0 && written < std::size_t(kMeshes)) ++killedMidway;
    if (written == 0 && at < latest) earliest = at;
    if (written == std::size_t(kMeshes) && at > earliest) latest = at;
    EXPECT_EQ(HiddenEntries(fresh), std::vector<std::string>{}) << "kill " << kills << ", " << Described(status);
    // Over the whole run's files: every target is replaced.
    Run(whole, Clock::duration(std::uniform_int_distribution<Clock::rep>(earliest, latest)(random)));
  }
  EXPECT_GT(killedMidway, 0) << "no kill landed while files were being written";
  std::printf("%d of %d kills while writing; %zu temporaries left beside replaced targets\n", killedMidway, kills,
              HiddenEntries(whole).size());

  // What a kill between naming a replacement and renaming it leaves, and
  // names that only look like it: the next run removes exactly the first.
  const std::vector<std::string> left = {"." + MeshName(7) + ".SRF.0a1b2c3d4e.tmp",
                                         "." + MeshName(kMeshes - 1) + ".SRF.zzzzzzzzzz.tmp"};
  const std::vector<std::string> kept = {
      "." + MeshName(7) + ".SRF.0a1b2c3d4.tmp",    // a letter short
      "." + MeshName(7) + ".SRF.0A1B2C3D4E.tmp",   // not Brix's letters
      "." + MeshName(7) + ".SRF.0a1b2c3d4e.tmp~",  // another ending
      "." + MeshName(7) + ".srf.0a1b2c3d4e.tmp",   // another target
      ".other.SRF.0a1b2c3d4e.tmp",                 // a target the run does not write
  };
  for (const std::string& name : left) WriteBytes(whole + "/" + name, "left");
  for (const std::string& name : kept) WriteBytes(whole + "/" + name, "kept");
  ASSERT_EQ(Described(Run(whole, std::nullopt)), "exit 0");
  EXPECT_EQ(HiddenEntries(whole).size(), kept.size());
  for (const std::string& name : kept) EXPECT_EQ(ReadBytes(whole + "/" + name), "kept") << name;
  for (const std::string& name : left) EXPECT_FALSE(FileExists(whole + "/" + name)) << name;
  EXPECT_EQ(DirectoryEntries(whole).size(), std::size_t(kMeshes) + kept.size());
}

// A batch of 60 inputs on 4 jobs, each writing the same SRF files and a
// template of its own, with a depfile and a report, killed at random moments into one folder: a
// kill leaves nothing but temporary names beside replaced targets, and a
// whole run afterwards leaves none, whichever file they were for.
TEST(KilledBatchTest, WhatAKillLeavesGoesWithTheNextRun) {
  TempDir scenes, work, streams;
  std::vector<std::string> args = {"--srf", "--uni", "-j", "4", "-o", work.File("out"), "--depfile",
                                   work.File("meta/build.d"), "--report", work.File("meta/report.json")};
  WriteBytes(scenes.File("figure.3ds"), TinyMeshes(40));
  for (int i = 0; i < 60; ++i) {
    args.push_back(scenes.File("figure" + std::to_string(i) + ".3ds"));
    ASSERT_EQ(::link(scenes.File("figure.3ds").c_str(), args.back().c_str()), 0);
  }
  ::mkdir(work.File("out").c_str(), 0755);
  ::mkdir(work.File("meta").c_str(), 0755);
  auto run = [&](std::optional<Clock::duration> delay) {
    const pid_t pid = StartConvert(args, streams.File("out"), streams.File("err"));
    if (delay) {
      std::this_thread::sleep_for(*delay);
      ::kill(pid, SIGKILL);
    }
    return WaitFor(pid);
  };
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(Described(run(std::nullopt)), "exit 0") << ReadBytes(streams.File("err"));
  const Clock::rep span = (Clock::now() - start).count();
  const std::size_t files = DirectoryEntries(work.File("out")).size();
  ASSERT_EQ(files, 40u + 60u);  // the inputs' SRF files share their names: the last input's are left

  // Each hidden name is a temporary name for one of the files of the folder.
  auto leftNamesAreTemporaries = [&](const std::string& folder) {
    for (const std::string& name : HiddenEntries(folder)) {
      bool forATarget = false;
      for (const std::string& target : DirectoryEntries(folder))
        forATarget = forATarget || (target.front() != '.' && IsTemporaryNameFor(name, target));
      EXPECT_TRUE(forATarget) << name;
    }
  };
  std::mt19937_64 random{std::random_device{}()};
  std::size_t leftAfterKills = 0;
  for (int kill = 0; kill < 10; ++kill) {
    run(Clock::duration(std::uniform_int_distribution<Clock::rep>(0, span)(random)));
    leftNamesAreTemporaries(work.File("out"));
    leftNamesAreTemporaries(work.File("meta"));
    leftAfterKills += HiddenEntries(work.File("out")).size() + HiddenEntries(work.File("meta")).size();
  }
  std::printf("%zu temporary names seen beside replaced targets after 10 kills\n", leftAfterKills);
  // What a kill between naming and renaming leaves, beside every kind of file.
  for (const char* left : {"out/.figure7.UNI.0a1b2c3d4e.tmp", "out/.m00003.SRF.0a1b2c3d4e.tmp",
                           "meta/.build.d.0a1b2c3d4e.tmp", "meta/.report.json.0a1b2c3d4e.tmp"})
    WriteBytes(work.File(left), "left");
  ASSERT_EQ(Described(run(std::nullopt)), "exit 0") << ReadBytes(streams.File("err"));
  EXPECT_EQ(HiddenEntries(work.File("out")), std::vector<std::string>{});
  EXPECT_EQ(HiddenEntries(work.File("meta")), std::vector<std::string>{});
  EXPECT_EQ(DirectoryEntries(work.File("out")).size(), files);
}

// A run under a limit: what it printed and left.
struct LimitedRun {
  int status = 0;
  std::string out;
  std::string err;
};

LimitedRun RunLimited(const std::vector<std::string>& args, Limit limit) {
  TempDir streams;
  LimitedRun run;
  run.status = WaitFor(StartConvert(args, streams.File("out"), streams.File("err"), limit));
  run.out = ReadBytes(streams.File("out"));
  run.err = ReadBytes(streams.File("err"));
  return run;
}

// Every input's lines end in its closing line, and a run that ran out of
// memory says so just before it; unless the log itself ran out of memory
// (brix-convert then says it could not be written in full). How many runs
// said they ran out.
std::size_t CheckOutOfMemoryRuns(const LimitedRun& run, std::size_t inputs) {
  const std::string outOfMemory = "Out of memory: the run is stopped\n";
  std::size_t closing = 0, stopped = 0;
  const bool complete = run.err.find("the log could not be written in full") == std::string::npos;
  for (std::size_t at = 0; (at = run.out.find(">>Import", at)) != std::string::npos; ++at) ++closing;
  if (complete) {
    EXPECT_EQ(closing, inputs) << run.out;
  }
  for (std::size_t at = 0; (at = run.out.find(outOfMemory, at)) != std::string::npos; at += outOfMemory.size()) {
    ++stopped;
    if (complete) {
      EXPECT_EQ(run.out.compare(at + outOfMemory.size(), 29, ">>Import or creation FAILED!\n"), 0)
          << run.out.substr(at);
    }
  }
  return stopped;
}

TEST(LimitedRunTest, LimitsEndTheRunNotTheProcess) {
  TempDir scenes;
  TempDir work;
  // Small scenes of a few large meshes: one conversion fits under the
  // limit, eight at once do not. One scene under many names.
  SceneBuilder b;
  for (int m = 0; m < 4; ++m) {
    MeshSpec mesh;
    mesh.name = "part" + std::to_string(m);
    for (int p = 0; p < 60000; ++p) mesh.points.push_back({float(p % 251), float(p / 251), float(m)});
    for (int f = 0; f + 2 < 60000; f += 3)
      mesh.faces.push_back({std::uint16_t(f), std::uint16_t(f + 1), std::uint16_t(f + 2)});
    b.Mesh(mesh);
  }
  WriteBytes(scenes.File("scene.3ds"), b.Build());
  std::vector<std::string> inputs;
  for (int i = 0; i < 100; ++i) {
    inputs.push_back(scenes.File("scene" + std::to_string(i) + ".3ds"));
    ASSERT_EQ(::link(scenes.File("scene.3ds").c_str(), inputs.back().c_str()), 0);
  }
  struct Case {
    std::string name;
    std::vector<std::string> options;
    Limit limit;
    std::size_t inputs;
    std::string stderrHas;  // the write error, for the file size limit
  };
  // How much memory the runs take at once depends on the machine (its
  // cores, so its worker threads): the address space is made smaller step
  // by step until runs run out of it. At every step the process ends
  // normally, leaves no temporary, and each stopped run has its lines.
  const Case cases[] = {
      {"address space", {"--srf", "-j", "8"}, {RLIMIT_AS, rlim_t(100) << 20}, inputs.size(), ""},
      {"file size", {"--srf"}, {RLIMIT_FSIZE, 100000}, 2, "part0.SRF\nError: File too large\n"},
  };
  for (const Case& c : cases) {
#ifdef BRIX_UNDER_ASAN
    // The sanitizer's shadow memory rules out an address space limit.
    if (c.limit.resource == RLIMIT_AS) continue;
#endif
    const bool space = c.limit.resource == RLIMIT_AS;
    std::size_t stopped = 0;
    for (rlim_t megabytes : space ? std::vector<rlim_t>{100, 80, 64, 48, 40} : std::vector<rlim_t>{0}) {
      Limit limit = c.limit;
      if (space) limit.bytes = megabytes << 20;
      const std::string out = work.File(c.name + std::to_string(megabytes));
      ::mkdir(out.c_str(), 0755);
      std::vector<std::string> args = c.options;
      args.insert(args.end(), {"-o", out});
      args.insert(args.end(), inputs.begin(), inputs.begin() + std::ptrdiff_t(c.inputs));
      const LimitedRun run = RunLimited(args, limit);
      EXPECT_EQ(HiddenEntries(out), std::vector<std::string>{}) << c.name;
      stopped = CheckOutOfMemoryRuns(run, c.inputs);
      if (space) {
        EXPECT_EQ(Described(run.status), stopped > 0 ? "exit 1" : "exit 0") << megabytes << " MB\n" << run.err;
        std::printf("%zu of %zu runs out of memory under %u MB\n", stopped, c.inputs, unsigned(megabytes));
        if (stopped > 0) break;
      } else {
        EXPECT_EQ(Described(run.status), "exit 1") << c.name << "\n" << run.err;
        EXPECT_EQ(stopped, 0u) << run.out;
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
      }
    }
    if (space) {
      EXPECT_GT(stopped, 0u) << "no run ran out of memory under any limit";
    }
  }
}

}  // namespace
}  // namespace brix
