// A confined child on POSIX systems: fork and execv with its limits set in
// between, its stdin fed and its stdout read by one poll() loop on
// non-blocking descriptors, and the child always reaped.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/child_process.h"

// Builds whose shadow memory rules out an address space limit
// (BRIX_SHADOW_MEMORY); under ThreadSanitizer, whose start writes a file of
// its own, no file size limit either.
#include "platform/sanitizers.h"

namespace brix::platform {
namespace {

// One descriptor, closed with its holder.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

bool SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// All the child needs between fork and execv, made before the fork: from
// there on it calls only async-signal-safe functions and allocates nothing.
struct ChildStart {
  std::vector<char*> argv;
  int streams[3] = {-1, -1, -1};  // its stdin, stdout and stderr
  int report = -1;                // where it writes errno when it cannot start
  rlimit cpu{};
  rlimit addressSpace{};
  bool limitCpu = false;
  bool limitAddressSpace = false;
  pid_t parent = 0;
  int highestFd = 0;  // for systems without close_range
};

void CloseFrom(int first, int last, int highestFd) {
  if (first > last) return;
#if defined(SYS_close_range)
  if (::syscall(SYS_close_range, unsigned(first), unsigned(last), 0u) == 0) return;
#endif
  for (int fd = first; fd <= std::min(last, highestFd); ++fd) ::close(fd);
}

[[noreturn]] void ExitWithReport(int report) {
  const int code = errno;
  [[maybe_unused]] const ssize_t written = ::write(report, &code, sizeof code);
  ::_exit(127);
}

[[noreturn]] void StartInChild(const ChildStart& start) {
  // Its own process group, so that a terminal's Ctrl-C reaches the caller,
  // which decides, and not the child; ended with the thread that waits for it.
  ::setpgid(0, 0);
#if defined(__linux__)
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != start.parent) ::_exit(127);
#endif
  // Signals the caller handles, ignores or blocks are the child's defaults
  // again (they stay blocked until then).
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &byDefault, nullptr);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  // The streams to 0, 1 and 2 by way of copies above them, whatever numbers
  // they had; every other descriptor closed, the report's at exec.
  const int report = ::fcntl(start.report, F_DUPFD_CLOEXEC, 3);
  if (report < 0) ::_exit(127);
  int moved[3];
  for (int i = 0; i < 3; ++i)
    if ((moved[i] = ::fcntl(start.streams[i], F_DUPFD_CLOEXEC, 3)) < 0) ExitWithReport(report);
  for (int i = 0; i < 3; ++i)
    if (::dup2(moved[i], i) < 0) ExitWithReport(report);
  CloseFrom(3, report - 1, start.highestFd);
  CloseFrom(report + 1, INT_MAX, start.highestFd);

  const rlimit zero{0, 0};
  if (::setrlimit(RLIMIT_CORE, &zero) != 0) ExitWithReport(report);
#if !defined(BRIX_THREAD_SANITIZER)
  if (::setrlimit(RLIMIT_FSIZE, &zero) != 0) ExitWithReport(report);
#endif
  if (start.limitCpu && ::setrlimit(RLIMIT_CPU, &start.cpu) != 0) ExitWithReport(report);
  if (start.limitAddressSpace && ::setrlimit(RLIMIT_AS, &start.addressSpace) != 0) ExitWithReport(report);
  ::execv(start.argv[0], start.argv.data());
  ExitWithReport(report);
}

// Reads what the child wrote until the pipe is empty: false at its end
// (end of file or an error), true while it may bring more. Past limit
// bytes (0: none), tooMuch is set and the output cut at limit.
bool TakeOutput(int fd, std::string& output, std::uint64_t limit, bool& tooMuch) {
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    std::size_t want = kChunk;
    if (limit != 0) want = std::size_t(std::min<std::uint64_t>(kChunk, limit - output.size() + 1));
    const std::size_t had = output.size();
    output.resize(had + want);
    const ssize_t got = ::read(fd, output.data() + had, want);
    output.resize(had + std::size_t(std::max<ssize_t>(got, 0)));
    if (got > 0) {
      if (limit != 0 && output.size() > limit) {
        output.resize(std::size_t(limit));
        tooMuch = true;
        return false;
      }
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

// Writes what the child's stdin takes now: false once all is written or
// the child no longer reads.
bool GiveInput(int fd, std::string_view input, std::size_t& written) {
  while (written < input.size()) {
    const std::size_t want = std::min<std::size_t>(input.size() - written, 1 << 20);
    const ssize_t sent = ::send(fd, input.data() + written, want, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      written += std::size_t(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    return sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return false;
}

// Waits for the child's end; ECHILD (someone else reaped it) is an end too.
bool Reap(pid_t pid, int options, int& status, rusage& usage) {
  for (;;) {
    const pid_t got = ::wait4(pid, &status, options, &usage);
    if (got == pid) return true;
    if (got == 0) return false;
    if (errno == EINTR) continue;
    status = -1;
    return true;
  }
}

int PidDescriptor(pid_t pid) {
#if defined(SYS_pidfd_open)
  return int(::syscall(SYS_pidfd_open, pid, 0));  // close-on-exec as made
#else
  (void)pid;
  return -1;
#endif
}

double CpuSeconds(const rusage& usage) {
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

ChildRun CannotStart(int code) {
  ChildRun run;
  run.end = ChildEnd::CannotStart;
  run.systemCode = code;
  return run;
}

}  // namespace

bool ChildAddressSpaceLimitApplies() {
#if defined(BRIX_SHADOW_MEMORY)
  return false;
#else
  return true;
#endif
}

ChildRun RunConfinedChild(const std::string& program, const std::vector<std::string>& args, std::string_view input,
                          const ChildLimits& limits) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildStart start;
  for (std::string& arg : argv) start.argv.push_back(arg.data());
  start.argv.push_back(nullptr);
  if (limits.cpuSeconds != 0) {
    // The soft limit sends SIGXCPU, the hard one a second later SIGKILL.
    const rlim_t seconds = rlim_t(std::min<std::uint64_t>(limits.cpuSeconds, 1u << 30));
    start.cpu = {seconds, seconds + 1};
    start.limitCpu = true;
  }
  if (limits.addressSpaceBytes != 0 && ChildAddressSpaceLimitApplies()) {
    start.addressSpace = {rlim_t(limits.addressSpaceBytes), rlim_t(limits.addressSpaceBytes)};
    start.limitAddressSpace = true;
  }
  rlimit files{};
  start.highestFd = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                        ? int(std::min<rlim_t>(files.rlim_cur, 1 << 20)) - 1
                        : 65535;
  start.parent = ::getpid();

  // Every descriptor close-on-exec from its making, so that a child another
  // thread starts meanwhile inherits none of them. stdin is a socket, whose
  // send() can be told not to raise SIGPIPE.
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return CannotStart(errno);
  Descriptor toChild(pair[0]), childIn(pair[1]);
  int pipes[2];
  if (::pipe2(pipes, O_CLOEXEC) != 0) return CannotStart(errno);
  Descriptor fromChild(pipes[0]), childOut(pipes[1]);
  if (::pipe2(pipes, O_CLOEXEC) != 0) return CannotStart(errno);
  Descriptor reportIn(pipes[0]), reportOut(pipes[1]);
  Descriptor discard(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (!discard.open()) return CannotStart(errno);
  ::shutdown(childIn.get(), SHUT_WR);  // the child only reads its stdin
  start.streams[0] = childIn.get();
  start.streams[1] = childOut.get();
  start.streams[2] = discard.get();
  start.report = reportOut.get();

  // No signal is handled between fork and exec: the caller's handlers
  // would run in the child. The child sets its own mask.
  sigset_t all, callers;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &callers);
  const auto began = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) StartInChild(start);
  const int forkError = errno;
  ::pthread_sigmask(SIG_SETMASK, &callers, nullptr);
  if (pid < 0) return CannotStart(forkError);
  childIn.Close();
  childOut.Close();
  discard.Close();
  reportOut.Close();
  Descriptor exited(PidDescriptor(pid));

  int status = 0;
  rusage usage{};
  // The report's end of file is the exec; a code is the reason it failed.
  int startError = 0;
  for (std::size_t got = 0; got < sizeof startError;) {
    const ssize_t n = ::read(reportIn.get(), reinterpret_cast<char*>(&startError) + got, sizeof startError - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (got != 0) startError = EIO;
      break;
    }
    got += std::size_t(n);
  }
  reportIn.Close();
  if (startError != 0) {
    Reap(pid, 0, status, usage);
    return CannotStart(startError);
  }

  ChildRun run;
  if (input.empty()) toChild.Close();
  if ((toChild.open() && !SetNonBlocking(toChild.get())) || !SetNonBlocking(fromChild.get())) {
    const int error = errno;
    ::kill(pid, SIGKILL);
    Reap(pid, 0, status, usage);
    return CannotStart(error);
  }
  std::size_t written = 0;
  bool tooMuch = false, outOfTime = false, reaped = false;
  const auto deadline = began + std::chrono::milliseconds(limits.wallMilliseconds);
  while (!tooMuch && !outOfTime && !reaped) {
    pollfd fds[3];
    nfds_t count = 0;
    const auto watch = [&](const Descriptor& fd, short events) {
      if (!fd.open()) return -1;
      fds[count] = {fd.get(), events, 0};
      return int(count++);
    };
    const int inAt = watch(toChild, POLLOUT), outAt = watch(fromChild, POLLIN), exitAt = watch(exited, POLLIN);
    int timeout = -1;
    if (limits.wallMilliseconds != 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        outOfTime = true;
        break;
      }
      timeout = int(std::min<std::int64_t>(left.count(), INT_MAX));
    }
    // Without a process descriptor its end is looked for now and then.
    if (!exited.open()) timeout = timeout < 0 ? 10 : std::min(timeout, 10);
    if (::poll(fds, count, timeout) < 0) {
      if (errno == EINTR) continue;
      outOfTime = true;  // cannot wait any more: ended as if out of time
      break;
    }
    if (inAt >= 0 && fds[inAt].revents != 0 && !GiveInput(toChild.get(), input, written)) toChild.Close();
    if (outAt >= 0 && fds[outAt].revents != 0 && !TakeOutput(fromChild.get(), run.output, limits.outputBytes, tooMuch)) {
      fromChild.Close();
      toChild.Close();  // no answer can come any more
    }
    if ((exitAt >= 0 && fds[exitAt].revents != 0) || !exited.open()) reaped = Reap(pid, WNOHANG, status, usage);
  }
  if (reaped) {
    // What it wrote before its end, but not what a child it left holds back.
    if (fromChild.open() && !tooMuch) TakeOutput(fromChild.get(), run.output, limits.outputBytes, tooMuch);
  } else {
    if (::kill(-pid, SIGKILL) != 0) ::kill(pid, SIGKILL);
    Reap(pid, 0, status, usage);
  }

  if (tooMuch) {
    run.end = ChildEnd::TooMuchOutput;
  } else if (outOfTime) {
    run.end = ChildEnd::OutOfTime;
  } else if (status != -1 && WIFEXITED(status)) {
    run.end = ChildEnd::Exited;
    run.exitCode = WEXITSTATUS(status);
  } else if (status != -1 && WIFSIGNALED(status)) {
    run.signal = WTERMSIG(status);
    const bool pastCpu = limits.cpuSeconds != 0 && CpuSeconds(usage) >= double(limits.cpuSeconds);
    run.end = run.signal == SIGABRT                             ? ChildEnd::Aborted
              : run.signal == SIGXCPU                           ? ChildEnd::OutOfTime
              : (run.signal == SIGKILL && pastCpu)              ? ChildEnd::OutOfTime
                                                                : ChildEnd::Crashed;
  } else {
    run.end = ChildEnd::Crashed;  // reaped by someone else: how it ended is not known
  }
  return run;
}

std::string CompanionProgram(const std::string& name) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || name.empty()) return {};
  const std::filesystem::path folder = self.parent_path();
  for (const std::filesystem::path& candidate :
       {folder / name, (folder / ".." / "libexec" / "brix" / name).lexically_normal()}) {
    if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
  }
  return {};
}

}  // namespace brix::platform
