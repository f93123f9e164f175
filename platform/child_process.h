// A program run apart from Brix, for code that may crash or run away on
// hostile input (a scene reader library): it gets its input on stdin and
// hands back its answer on stdout, inside limits that the system enforces,
// so that whatever it does ends as one ChildRun the caller can report.
// Implemented in posix.cpp (fork, rlimits, seccomp) and windows.cpp (a Job
// object).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brix::platform {

// What the child may spend; 0 is no limit.
struct ChildLimits {
  std::uint64_t addressSpaceBytes = 0;  // the memory it may map
  std::uint64_t cpuSeconds = 0;         // the processor time it may use
  std::uint64_t wallMilliseconds = 0;   // the time the caller waits, then ends it
  std::uint64_t outputBytes = 0;        // the most bytes of stdout taken; more ends it
};

enum class ChildEnd {
  Exited,         // it ended by itself: exitCode
  Crashed,        // a fault ended it (a signal, an exception): signal
  Aborted,        // it aborted (an assertion, std::terminate)
  OutOfTime,      // past cpuSeconds or wallMilliseconds: ended
  OutOfMemory,    // past addressSpaceBytes where the system ends it for that (Windows)
  TooMuchOutput,  // past outputBytes: ended
  CannotStart,    // it could not be started: systemCode
};

struct ChildRun {
  ChildEnd end = ChildEnd::CannotStart;
  int exitCode = 0;
  int signal = 0;      // the signal (POSIX) or exception code (Windows) of a crash
  int systemCode = 0;  // why it could not be started
  std::string output;  // what it wrote to stdout, whole unless TooMuchOutput
};

// Runs program with args (argv[1] on), writing input to its stdin and
// reading its stdout until it ends, under limits. The child inherits no
// handle but its three streams; its stderr is discarded. Safe to call from
// several threads at once; never raises SIGPIPE in the caller.
ChildRun RunConfinedChild(const std::string& program, const std::vector<std::string>& args, std::string_view input,
                          const ChildLimits& limits);

// Called by such a child at its start, before it reads its input: from
// here on it may open no file and create none (where the system can forbid
// it: seccomp on Linux), and write nowhere but its streams. False when the
// system refused.
bool ForbidFileAccess();

// The path of a program installed with Brix: beside the running program,
// else in ../libexec/brix/ from it (".exe" added on Windows). Empty when
// neither holds it.
std::string CompanionProgram(const std::string& name);

}  // namespace brix::platform
