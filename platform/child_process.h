// A program run apart from Brix, for code that may crash or run away on
// hostile input (a scene reader library): it gets its input on stdin and
// hands back its answer on stdout, inside limits that the system enforces,
// so that whatever it does ends as one ChildRun the caller can report.
// Implemented in child_process_posix.cpp (fork, rlimits) with
// forbid_file_access_posix.cpp (seccomp), and child_process_windows.cpp (a
// Job object).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brix::platform {

// What the child may spend; 0 is no limit. On POSIX systems the address
// space and the processor time are the child's rlimits (RLIMIT_AS, and
// RLIMIT_CPU whose SIGXCPU ends it), and it may write no file
// (RLIMIT_FSIZE 0) nor leave a core; on Windows they are its Job object's
// limits on committed memory and user time. The wall-clock and output
// limits are the caller's, which ends the child (SIGKILL, or the job ended).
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
// several threads at once; never raises SIGPIPE in the caller. The child is
// always waited for: it leaves no zombie.
//
// How it ends: a signal (POSIX) or an exception code (Windows) is Crashed,
// but SIGABRT, abort()'s exit code 3 and __fastfail's 0xC0000409 are
// Aborted, and SIGXCPU or the job's time limit OutOfTime. On Windows a child
// whose memory reached the job's limit and that did not exit with 0 (or
// that exited with STATUS_NO_MEMORY) is OutOfMemory; on POSIX a child past
// its address space sees its allocations fail and ends as it then does.
//
// On POSIX the child runs in a process group of its own (a terminal's
// Ctrl-C is the caller's to act on) and, on Linux, is killed when the thread
// that started it ends. Its signal dispositions and mask are the defaults.
// On Windows the creating thread briefly makes the three child handles
// inheritable and sets the error mode so that no crash dialog shows.
ChildRun RunConfinedChild(const std::string& program, const std::vector<std::string>& args, std::string_view input,
                          const ChildLimits& limits);

// False where addressSpaceBytes is not applied: a build with
// AddressSanitizer or ThreadSanitizer, whose shadow memory needs more
// address space than any such limit leaves. (Under ThreadSanitizer, whose
// start writes a file, RLIMIT_FSIZE is not set either.)
bool ChildAddressSpaceLimitApplies();

// Called by such a child at its start, before it reads its input: from
// here on it may open no file and create none (where the system can forbid
// it: seccomp on Linux), and write nowhere but its streams. False when the
// system refused.
//
// On Linux (x86-64 and AArch64; false on other processors) a seccomp filter
// lets through reading and writing the descriptors it holds, memory,
// threads, time, and signals to itself; opening, creating, removing or
// renaming by name, sockets and starting programs fail with EACCES, the
// other calls with EPERM, so that a library that tries gets an error. Under
// AddressSanitizer the leak check of the exit is done here instead (it
// needs what the filter forbids). On Windows it forbids nothing beyond what
// the Job object of RunConfinedChild enforces, and returns true; from then
// on an unhandled exception ends the child at once with its code, as the
// job makes it, also where the job does not (Wine).
bool ForbidFileAccess();

// The path of a program installed with Brix: beside the running program,
// else in ../libexec/brix/ from it (".exe" added on Windows). Empty when
// neither holds it.
std::string CompanionProgram(const std::string& name);

}  // namespace brix::platform
