// A confined child on Windows: created suspended with only its three pipe
// handles inherited, put in a Job object that holds its limits, then
// resumed. Its input is written on a thread of its own and its stdout read
// on another, while the caller waits for its end under the wall-clock
// limit; ending the job ends it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/child_process.h"
#include "platform/command_line.h"
#include "platform/wide_text.h"

namespace brix::platform {
namespace {

constexpr DWORD kStatusNoMemory = 0xC0000017;
constexpr DWORD kStatusFailFast = 0xC0000409;  // __fastfail, which abort() may use
constexpr DWORD kAbortExitCode = 3;            // abort() in the C runtime

// One handle, closed with its holder.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  HANDLE get() const { return handle_; }
  HANDLE* out() {
    Close();
    return &handle_;
  }
  HANDLE release() { return std::exchange(handle_, nullptr); }
  void Close() {
    if (handle_) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// The stdin writer's work: it owns the pipe and closes it when done, so
// that the child sees the end of its input.
struct Feed {
  HANDLE pipe;
  std::string_view input;
};

DWORD WINAPI RunFeed(void* argument) {
  Feed& feed = *static_cast<Feed*>(argument);
  for (std::size_t written = 0; written < feed.input.size();) {
    const DWORD want = DWORD(std::min<std::size_t>(feed.input.size() - written, 1 << 20));
    DWORD done = 0;
    if (!::WriteFile(feed.pipe, feed.input.data() + written, want, &done, nullptr)) break;  // it reads no more
    written += done;
  }
  ::CloseHandle(feed.pipe);
  return 0;
}

// The stdout reader's work: past limit bytes (0: none) it ends the job.
struct Take {
  HANDLE pipe;
  HANDLE job;
  std::uint64_t limit;
  std::string output;
  bool tooMuch = false;
};

DWORD WINAPI RunTake(void* argument) {
  Take& take = *static_cast<Take*>(argument);
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    std::size_t want = kChunk;
    if (take.limit != 0) want = std::size_t(std::min<std::uint64_t>(kChunk, take.limit - take.output.size() + 1));
    const std::size_t had = take.output.size();
    take.output.resize(had + want);
    DWORD got = 0;
    const bool read = ::ReadFile(take.pipe, take.output.data() + had, DWORD(want), &got, nullptr);
    take.output.resize(had + got);
    if (!read) break;  // its end: ERROR_BROKEN_PIPE
    if (take.limit != 0 && take.output.size() > take.limit) {
      take.output.resize(std::size_t(take.limit));
      take.tooMuch = true;
      ::TerminateJobObject(take.job, ERROR_BUFFER_OVERFLOW);
      break;
    }
  }
  return 0;
}

// Waits for a thread that reads or writes a pipe; should another process
// hold the pipe's other end as well, its blocked call is cancelled.
void Join(HANDLE thread) {
  while (::WaitForSingleObject(thread, 2000) == WAIT_TIMEOUT) ::CancelSynchronousIo(thread);
}

ChildRun CannotStart(DWORD code) {
  ChildRun run;
  run.end = ChildEnd::CannotStart;
  run.systemCode = int(code == 0 ? ERROR_GEN_FAILURE : code);
  return run;
}

// Makes the handles inheritable, and the error mode one that shows no
// crash dialog, only while a child is created (the child inherits both).
std::mutex g_creating;

}  // namespace

bool ChildAddressSpaceLimitApplies() { return true; }

ChildRun RunConfinedChild(const std::string& program, const std::vector<std::string>& args, std::string_view input,
                          const ChildLimits& limits) {
  const auto began = std::chrono::steady_clock::now();
  Handle childIn, toChild, fromChild, childOut;
  if (!::CreatePipe(childIn.out(), toChild.out(), nullptr, 0)) return CannotStart(::GetLastError());
  if (!::CreatePipe(fromChild.out(), childOut.out(), nullptr, 0)) return CannotStart(::GetLastError());
  Handle discard(::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!discard.get()) return CannotStart(::GetLastError());

  Handle job(::CreateJobObjectW(nullptr, nullptr));
  Handle port(::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
  if (!job.get() || !port.get()) return CannotStart(::GetLastError());
  JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{};
  association.CompletionKey = job.get();
  association.CompletionPort = port.get();
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
  info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                          JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION | JOB_OBJECT_LIMIT_ACTIVE_PROCESS;
  info.BasicLimitInformation.ActiveProcessLimit = 1;
  if (limits.cpuSeconds != 0) {
    info.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_TIME;
    info.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart =
        LONGLONG(std::min<std::uint64_t>(limits.cpuSeconds, 1u << 30)) * 10'000'000;  // in 100 ns
  }
  if (limits.addressSpaceBytes != 0) {
    info.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    info.ProcessMemoryLimit = SIZE_T(std::min<std::uint64_t>(limits.addressSpaceBytes, SIZE_MAX));
  }
  if (!::SetInformationJobObject(job.get(), JobObjectAssociateCompletionPortInformation, &association,
                                 sizeof association) ||
      !::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &info, sizeof info))
    return CannotStart(::GetLastError());

  // Only the three streams are inherited, whatever else is inheritable.
  HANDLE inherited[3] = {childIn.get(), childOut.get(), discard.get()};
  SIZE_T attributesSize = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &attributesSize);
  std::vector<char> attributesBytes(attributesSize);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributesBytes.data());
  if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &attributesSize)) return CannotStart(::GetLastError());
  const bool listed = ::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                  sizeof inherited, nullptr, nullptr);
  DWORD startError = listed ? 0 : ::GetLastError();
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = childIn.get();
  startup.StartupInfo.hStdOutput = childOut.get();
  startup.StartupInfo.hStdError = discard.get();
  startup.lpAttributeList = attributes;

  const std::wstring application = WideText(program);
  std::wstring commandLine = CommandLine(program, args);
  PROCESS_INFORMATION process{};
  if (listed) {
    const std::lock_guard<std::mutex> creating(g_creating);
    for (HANDLE handle : inherited) ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    const UINT errorMode = ::GetErrorMode();
    ::SetErrorMode(errorMode | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    if (!::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                          CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup.StartupInfo, &process))
      startError = ::GetLastError();
    ::SetErrorMode(errorMode);
    for (HANDLE handle : inherited) ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
  }
  ::DeleteProcThreadAttributeList(attributes);
  childIn.Close();
  childOut.Close();
  discard.Close();
  if (startError != 0) return CannotStart(startError);
  Handle child(process.hProcess), mainThread(process.hThread);
  if (!::AssignProcessToJobObject(job.get(), child.get())) {
    startError = ::GetLastError();
    ::TerminateProcess(child.get(), ERROR_ACCESS_DENIED);
    ::WaitForSingleObject(child.get(), INFINITE);
    return CannotStart(startError);
  }
  ::ResumeThread(mainThread.get());
  mainThread.Close();

  Feed feed{toChild.release(), input};
  Take take{fromChild.get(), job.get(), limits.outputBytes, {}, false};
  Handle feeder, taker(::CreateThread(nullptr, 0, &RunTake, &take, 0, nullptr));
  if (!input.empty()) *feeder.out() = ::CreateThread(nullptr, 0, &RunFeed, &feed, 0, nullptr);
  if (!feeder.get()) ::CloseHandle(feed.pipe);  // no input, or no thread to give it
  if (!taker.get()) ::TerminateJobObject(job.get(), ERROR_NOT_ENOUGH_MEMORY);

  bool outOfTime = false;
  DWORD wait = INFINITE;
  if (limits.wallMilliseconds != 0) {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    const std::uint64_t left = limits.wallMilliseconds > std::uint64_t(spent.count())
                                   ? limits.wallMilliseconds - std::uint64_t(spent.count())
                                   : 0;
    wait = DWORD(std::min<std::uint64_t>(left, INFINITE - 1));
  }
  if (::WaitForSingleObject(child.get(), wait) == WAIT_TIMEOUT) {
    outOfTime = true;
    ::TerminateJobObject(job.get(), ERROR_TIMEOUT);
    ::WaitForSingleObject(child.get(), INFINITE);
  }
  if (taker.get()) Join(taker.get());
  if (feeder.get()) Join(feeder.get());

  DWORD code = 0;
  ::GetExitCodeProcess(child.get(), &code);
  // What the job noticed: its messages are in the port by the child's end.
  bool pastMemory = false, pastTime = false;
  DWORD message = 0;
  ULONG_PTR key = 0;
  LPOVERLAPPED detail = nullptr;
  while (::GetQueuedCompletionStatus(port.get(), &message, &key, &detail, 0)) {
    if (message == JOB_OBJECT_MSG_PROCESS_MEMORY_LIMIT || message == JOB_OBJECT_MSG_JOB_MEMORY_LIMIT) pastMemory = true;
    if (message == JOB_OBJECT_MSG_END_OF_PROCESS_TIME || message == JOB_OBJECT_MSG_END_OF_JOB_TIME) pastTime = true;
  }
  if (limits.cpuSeconds != 0 && code == ERROR_NOT_ENOUGH_QUOTA) {
    FILETIME created, exited, kernel, user;
    if (::GetProcessTimes(child.get(), &created, &exited, &kernel, &user)) {
      const std::uint64_t userTime = (std::uint64_t(user.dwHighDateTime) << 32) | user.dwLowDateTime;
      pastTime = pastTime || userTime >= limits.cpuSeconds * 10'000'000;
    }
  }

  ChildRun run;
  run.output = std::move(take.output);
  const DWORD severity = code & 0xF0000000u;
  if (take.tooMuch) {
    run.end = ChildEnd::TooMuchOutput;
  } else if (outOfTime || pastTime) {
    run.end = ChildEnd::OutOfTime;
  } else if (code == kStatusNoMemory || (pastMemory && code != 0)) {
    run.end = ChildEnd::OutOfMemory;
  } else if (code == kAbortExitCode || code == kStatusFailFast) {
    run.end = ChildEnd::Aborted;
  } else if (severity == 0xC0000000u || severity == 0x80000000u) {
    run.end = ChildEnd::Crashed;  // an exception's code
    run.signal = int(code);
  } else {
    run.end = ChildEnd::Exited;
    run.exitCode = int(code);
  }
  return run;
}

// An unhandled exception ends the process at once with its code, as the
// job's JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION makes it: also where the
// job does not (Wine, which would start its debugger instead).
LONG WINAPI EndOnException(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

bool ForbidFileAccess() {
  ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  ::SetUnhandledExceptionFilter(&EndOnException);
  return true;
}

std::string CompanionProgram(const std::string& name) {
  if (name.empty()) return {};
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
    if (length == 0) return {};
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    self.resize(self.size() * 2);
  }
  const std::filesystem::path folder = std::filesystem::path(self).parent_path();
  const std::wstring file = WideText(name) + L".exe";
  for (const std::filesystem::path& candidate :
       {folder / file, (folder / L".." / L"libexec" / L"brix" / file).lexically_normal()}) {
    const DWORD attributes = ::GetFileAttributesW(candidate.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return Utf8Text(candidate.wstring()).value_or("");
  }
  return {};
}

}  // namespace brix::platform
