// A program run confined: every way it can end is told apart, its streams
// carry large inputs both ways without a hang, each limit ends it, several
// threads run children at once, none is left unreaped, and a confined child
// can neither open nor create a file. The child is confined_child.cpp.
#include "platform/child_process.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/system.h"
#include "tests/support/scene_builder.h"

// After Brix's status codes, whose names windows.h takes as macros.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace brix::platform {
namespace {

using test::FileExists;
using test::TempDir;
using test::WriteBytes;

const std::string kChild = BRIX_CONFINED_CHILD;

#ifdef _WIN32
constexpr int kCrashSignal = int(0xC0000005u);  // an access violation
#else
constexpr int kCrashSignal = SIGSEGV;
#endif

// Wine keeps a Job object's processes together but enforces neither its
// memory nor its time limit.
bool UnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
#else
  return false;
#endif
}

const char* EndName(ChildEnd end) {
  switch (end) {
    case ChildEnd::Exited: return "Exited";
    case ChildEnd::Crashed: return "Crashed";
    case ChildEnd::Aborted: return "Aborted";
    case ChildEnd::OutOfTime: return "OutOfTime";
    case ChildEnd::OutOfMemory: return "OutOfMemory";
    case ChildEnd::TooMuchOutput: return "TooMuchOutput";
    case ChildEnd::CannotStart: return "CannotStart";
  }
  return "?";
}

// No child of this process is left to reap (each test runs in a process
// of its own).
void ExpectNoChildLeft() {
#ifndef _WIN32
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
#endif
}

struct EndCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  ChildLimits limits;
  ChildEnd end;
  int exitCode;
  int signal;
  std::string output;
  bool needsEnforcedLimits;  // not under Wine
  bool needsAddressSpaceLimit;
};

TEST(ChildProcessTest, EachEndIsToldWithItsOutput) {
  const std::string input("any\0bytes\r\n\xff", 13);
  ChildLimits output1k;
  output1k.outputBytes = 1024;
  ChildLimits cpu1s;
  cpu1s.cpuSeconds = 1;
  cpu1s.wallMilliseconds = 30000;  // a guard: the processor time ends it first
  ChildLimits memory64m;
  memory64m.addressSpaceBytes = 64u << 20;
  const EndCase cases[] = {
      {"echo", {"echo"}, input, {}, ChildEnd::Exited, 0, 0, input, false, false},
      {"exit code", {"exit", "7"}, input, {}, ChildEnd::Exited, 7, 0, "", false, false},
      {"stderr discarded", {"stderr"}, "", {}, ChildEnd::Exited, 0, 0, "out", false, false},
      {"crash", {"crash"}, "", {}, ChildEnd::Crashed, 0, kCrashSignal, "", false, false},
      {"abort", {"abort"}, "", {}, ChildEnd::Aborted, 0, 0, "", false, false},
      {"output at its limit", {"write", "1024"}, "", output1k, ChildEnd::Exited, 0, 0, std::string(1024, 'x'), false,
       false},
      {"output past its limit", {"write", "1048576"}, "", output1k, ChildEnd::TooMuchOutput, 0, 0,
       std::string(1024, 'x'), false, false},
      {"processor limit", {"spin"}, "", cpu1s, ChildEnd::OutOfTime, 0, 0, "", true, false},
      {"memory limit", {"allocate"}, "", memory64m, ChildEnd::Exited, 0, 0, "bad_alloc", true, true},
      {"confined, computing", {"forbid-compute"}, "abc", {}, ChildEnd::Exited, 0, 0, "sum 294 ok", false, false},
      {"confined, aborting", {"forbid-abort"}, "", {}, ChildEnd::Aborted, 0, 0, "", false, false},
      {"unknown command", {"nothing"}, "", {}, ChildEnd::Exited, 100, 0, "", false, false},
  };
  for (const EndCase& test : cases) {
    SCOPED_TRACE(test.name);
    if ((test.needsEnforcedLimits && UnderWine()) ||
        (test.needsAddressSpaceLimit && !ChildAddressSpaceLimitApplies()))
      continue;
    const auto began = std::chrono::steady_clock::now();
    const ChildRun run = RunConfinedChild(kChild, test.args, test.input, test.limits);
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_STREQ(EndName(run.end), EndName(test.end));
    EXPECT_EQ(run.exitCode, test.exitCode);
    if (test.end == ChildEnd::Crashed) {
      EXPECT_EQ(run.signal, test.signal);
    }
    EXPECT_EQ(run.output, test.output);
    EXPECT_LT(took, std::chrono::seconds(20));
  }
  ExpectNoChildLeft();
}

// A signal the caller ignores or blocks is the child's default again: past
// its processor time SIGXCPU ends it, not the SIGKILL of the hard limit.
TEST(ChildProcessTest, CallersIgnoredAndBlockedSignalsAreNotTheChilds) {
#ifdef _WIN32
  GTEST_SKIP() << "signals are POSIX";
#else
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXCPU, &ignore, &before);
  sigset_t blocked, callers;
  ::sigemptyset(&blocked);
  ::sigaddset(&blocked, SIGXCPU);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &callers);
  ChildLimits limits;
  limits.cpuSeconds = 1;
  limits.wallMilliseconds = 30000;
  const ChildRun run = RunConfinedChild(kChild, {"spin"}, "", limits);
  ::pthread_sigmask(SIG_SETMASK, &callers, nullptr);
  ::sigaction(SIGXCPU, &before, nullptr);
  EXPECT_EQ(run.end, ChildEnd::OutOfTime);
  EXPECT_EQ(run.signal, SIGXCPU);
#endif
}

TEST(ChildProcessTest, WallClockLimitEndsTheChildSoon) {
  ChildLimits limits;
  limits.wallMilliseconds = 500;
  const auto began = std::chrono::steady_clock::now();
  const ChildRun run = RunConfinedChild(kChild, {"sleep"}, "", limits);
  const auto took = std::chrono::steady_clock::now() - began;
  EXPECT_EQ(run.end, ChildEnd::OutOfTime);
  EXPECT_GE(took, std::chrono::milliseconds(500));
  EXPECT_LT(took, std::chrono::seconds(5));
  ExpectNoChildLeft();
}

// 64 MB that are not one byte repeated, so that a lost or reordered block
// shows.
std::string LargeInput() {
  std::string bytes(64u << 20, '\0');
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = char(state >> 24);
  }
  return bytes;
}

TEST(ChildProcessTest, LargeInputComesBackWhole) {
  const std::string input = LargeInput();
  const ChildRun run = RunConfinedChild(kChild, {"echo"}, input, {});
  EXPECT_EQ(run.end, ChildEnd::Exited);
  EXPECT_EQ(run.output.size(), input.size());
  EXPECT_TRUE(run.output == input);
}

// Exiting, crashing or sleeping without reading: the writing stops, the
// caller gets no SIGPIPE and waits no longer than the child lives.
TEST(ChildProcessTest, ChildThatReadsNoneOfALargeInputEndsTheRun) {
  const std::string input = LargeInput();
  ChildLimits guard;
  guard.wallMilliseconds = 30000;
  ChildLimits wall500ms;
  wall500ms.wallMilliseconds = 500;
  const struct {
    const char* what;
    ChildLimits limits;
    ChildEnd end;
  } cases[] = {
      {"exit", guard, ChildEnd::Exited},
      {"crash", guard, ChildEnd::Crashed},
      {"sleep", wall500ms, ChildEnd::OutOfTime},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const ChildRun run = RunConfinedChild(kChild, {test.what, "5"}, input, test.limits);
    EXPECT_EQ(run.end, test.end);
  }
  ExpectNoChildLeft();
}

TEST(ChildProcessTest, ProgramThatCannotStartSaysWhy) {
  TempDir dir;
  const ChildRun run = RunConfinedChild(dir.File("missing"), {}, "input", {});
  EXPECT_EQ(run.end, ChildEnd::CannotStart);
  EXPECT_EQ(run.systemCode, ErrorCode(SystemError::NotFound));
  ExpectNoChildLeft();
}

TEST(ChildProcessTest, ChildHoldsOnlyItsThreeStreams) {
#ifdef _WIN32
  GTEST_SKIP() << "descriptors are counted on POSIX";
#else
  // One that is not close-on-exec, as a library might leave it.
  std::FILE* held = std::fopen(kChild.c_str(), "rb");
  ASSERT_NE(held, nullptr);
  const ChildRun run = RunConfinedChild(kChild, {"fds"}, "", {});
  std::fclose(held);
  EXPECT_EQ(run.end, ChildEnd::Exited);
  EXPECT_EQ(run.output, "3");
#endif
}

TEST(ChildProcessTest, ConfinedChildCanNeitherOpenNorCreateAFile) {
#ifdef _WIN32
  GTEST_SKIP() << "the file access of a Windows child is not forbidden";
#else
  TempDir dir;
  WriteBytes(dir.File("scene"), "bytes");
  const struct {
    const char* mode;
    std::string output;
    bool made;
  } cases[] = {
      {"free", "read 0 create 0 socket 0 process 0", true},
      {"forbid",
       "forbidden read " + std::to_string(EACCES) + " create " + std::to_string(EACCES) + " socket " +
           std::to_string(EACCES) + " process " + std::to_string(EPERM),
       false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.mode);
    std::filesystem::remove(dir.File("made"));
    const std::vector<std::string> args{"open", test.mode, dir.File("scene"), dir.path()};
    const ChildRun run = RunConfinedChild(kChild, args, "", {});
    EXPECT_EQ(run.end, ChildEnd::Exited);
    EXPECT_EQ(run.output, test.output);
    EXPECT_EQ(FileExists(dir.File("made")), test.made);
  }
  ExpectNoChildLeft();
#endif
}

TEST(ChildProcessTest, SeveralThreadsRunChildrenAtOnce) {
  constexpr int kThreads = 6, kRuns = 5;
  std::vector<std::vector<ChildRun>> runs(kThreads, std::vector<ChildRun>(kRuns));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&runs, t] {
      for (int r = 0; r < kRuns; ++r) {
        const std::string input(100000 + 1000 * t + r, char('a' + t));
        if (r % 3 == 1)
          runs[t][r] = RunConfinedChild(kChild, {"fds"}, "", {});
        else if (r % 3 == 2)
          runs[t][r] = RunConfinedChild(kChild, {"crash"}, input, {});
        else
          runs[t][r] = RunConfinedChild(kChild, {"echo"}, input, {});
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t)
    for (int r = 0; r < kRuns; ++r) {
      SCOPED_TRACE(std::to_string(t) + "/" + std::to_string(r));
      const ChildRun& run = runs[t][r];
      if (r % 3 == 1) {
        EXPECT_EQ(run.end, ChildEnd::Exited);
#ifndef _WIN32
        EXPECT_EQ(run.output, "3");
#endif
      } else if (r % 3 == 2) {
        EXPECT_EQ(run.end, ChildEnd::Crashed);
      } else {
        EXPECT_EQ(run.end, ChildEnd::Exited);
        EXPECT_EQ(run.output, std::string(100000 + 1000 * t + r, char('a' + t)));
      }
    }
  ExpectNoChildLeft();
}

TEST(ChildProcessTest, CompanionIsFoundBesideTheProgramOrInItsLibexec) {
  EXPECT_TRUE(std::filesystem::equivalent(CompanionProgram("confined_child"), kChild));

  TempDir dir;
  const std::string suffix = std::filesystem::path(kChild).extension().string();  // ".exe" on Windows
  std::filesystem::create_directories(dir.File("bin"));
  std::filesystem::create_directories(dir.File("libexec/brix"));
  const std::string program = dir.File("bin/program" + suffix);
  std::filesystem::copy_file(kChild, program);
  std::filesystem::copy_file(kChild, dir.File("bin/beside" + suffix));
  std::filesystem::copy_file(kChild, dir.File("libexec/brix/apart" + suffix));
  std::filesystem::copy_file(kChild, dir.File("libexec/brix/beside" + suffix));
  for (const auto& [name, expected] : {std::pair<std::string, std::string>{"beside", "bin/beside"},
                                       {"apart", "libexec/brix/apart"}}) {
    SCOPED_TRACE(name);
    const ChildRun run = RunConfinedChild(program, {"companion", name}, "", {});
    ASSERT_EQ(run.end, ChildEnd::Exited);
    EXPECT_TRUE(std::filesystem::equivalent(run.output, dir.File(expected + suffix))) << run.output;
  }
  EXPECT_EQ(RunConfinedChild(program, {"companion", "missing"}, "", {}).output, "");
}

}  // namespace
}  // namespace brix::platform
