// The process and its system: error codes and their texts, resource limits,
// cores and threads. Implemented, with files.h and directories.h, in one
// file per system (posix.cpp, windows.cpp).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

namespace brix::platform {

// The errors that Brix itself raises or tells apart.
enum class SystemError {
  IsDirectory,   // a file was wanted
  Exists,        // the name is taken
  NotSupported,  // the system or its file system cannot do it
  InputOutput,   // a read or write failed without a code of its own
  LeadsOutside,  // a name or link leads outside the folder it was taken from
  NotFound,      // no file or folder is there
  InvalidName,   // the system cannot make a file of that name
};

// True where file names follow Windows's rules (forbidden characters and
// device names); the rest of Brix gives every system's files the same
// names, so only a name taken as it is (a .3ds mesh's) can meet them.
#ifdef _WIN32
inline constexpr bool kNamesAsOnWindows = true;
#else
inline constexpr bool kNamesAsOnWindows = false;
#endif

// The system's error code (errno, or what GetLastError gives) for one of
// Brix's errors.
int ErrorCode(SystemError error);

// Whether an error code says that no file handle is left, to the process
// or to the whole system (EMFILE, ENFILE; ERROR_TOO_MANY_OPEN_FILES).
bool OutOfFileHandles(int errorCode);

// The system's text for an error code (empty when it has none).
std::string SystemErrorText(int errorCode);

// How many files the process may hold open. Raises its soft limit to its
// hard one (up to 65536) on the first call, as output files are held open
// from their writing to their commit.
std::size_t OpenFileLimit();

// Makes a write past the process's file size limit (RLIMIT_FSIZE) fail
// with its error ("File too large") instead of ending the process: called
// once at the start of a program that writes files.
void IgnoreFileSizeSignal();

// The address space the process may still map under its limit: UINT64_MAX
// without a limit, 0 when it maps all of it already.
std::uint64_t AddressSpaceLeft();

// The cores this process may run on (fewer than the machine's where its
// affinity is limited); at least 1.
std::size_t UsableCores();

// The process's id: a child process after fork has another.
std::uint64_t ProcessId();

// Starts a detached thread running run(argument) on a stack of stackSize
// bytes. False when it cannot be started.
bool StartDetachedThread(void (*run)(void*), void* argument, std::size_t stackSize);

// The program's arguments as UTF-8, the program's name first: argv itself
// where the system hands them over so, read again from the wide command line
// where argv is in another code page (Windows).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes stdin, stdout and stderr pass bytes as they are, where the C library
// would otherwise turn each "\n" into CR LF (Windows).
void UseBinaryStandardStreams();

// Makes the console's output code page UTF-8 (Windows), so that names
// outside ASCII show as they are, and restores the one it had as the
// program exits. Nothing elsewhere: terminals take UTF-8 as it is.
void UseUtf8Console();

// True when the stream is a terminal (a console on Windows), where a line
// may be redrawn in place.
bool IsTerminal(std::FILE* stream);

}  // namespace brix::platform
