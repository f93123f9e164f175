// A minimal POSIX RunConfinedChild, ForbidFileAccess and CompanionProgram
// for as long as platform/posix.cpp lacks them (scene/CMakeLists.txt adds
// this file only then): rlimits, a wall time, an output bound; no seccomp.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "platform/child_process.h"

namespace brix::platform {
namespace {

void SetLimit(int resource, rlim_t soft, rlim_t hard) {
  rlimit limit{soft, hard};
  setrlimit(resource, &limit);
}

}  // namespace

ChildRun RunConfinedChild(const std::string& program, const std::vector<std::string>& args, std::string_view input,
                          const ChildLimits& limits) {
  ChildRun run;
  int in[2], out[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) {
    run.systemCode = errno;
    return run;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    run.systemCode = errno;
    close(in[0]);
    close(in[1]);
    return run;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(in[1], 0);
    dup2(out[1], 1);
    if (devNull >= 0) dup2(devNull, 2);
    if (limits.addressSpaceBytes) SetLimit(RLIMIT_AS, limits.addressSpaceBytes, limits.addressSpaceBytes);
    if (limits.cpuSeconds) SetLimit(RLIMIT_CPU, limits.cpuSeconds, limits.cpuSeconds + 1);
    SetLimit(RLIMIT_CORE, 0, 0);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in[1]);
  close(out[1]);
  if (pid < 0) {
    run.systemCode = errno;
    close(in[0]);
    close(out[0]);
    return run;
  }
  fcntl(in[0], F_SETFL, O_NONBLOCK);
  const auto start = std::chrono::steady_clock::now();
  std::size_t sent = 0;
  bool writing = !input.empty(), timedOut = false, tooMuch = false;
  if (!writing) shutdown(in[0], SHUT_WR);
  for (;;) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {in[0], POLLOUT, 0}};
    int wait = -1;
    if (limits.wallMilliseconds) {
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      const long long left = (long long)limits.wallMilliseconds - spent.count();
      if (left <= 0) {
        timedOut = true;
        break;
      }
      wait = int(left > INT_MAX ? INT_MAX : left);
    }
    if (poll(fds, writing ? 2 : 1, wait) < 0 && errno != EINTR) break;
    if (writing && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = send(in[0], input.data() + sent, input.size() - sent, MSG_NOSIGNAL);
      if (n > 0) sent += std::size_t(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) sent = input.size();
      if (sent == input.size()) {
        writing = false;
        shutdown(in[0], SHUT_WR);
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char block[1 << 16];
      const ssize_t n = read(out[0], block, sizeof block);
      if (n == 0) break;
      if (n > 0) {
        run.output.append(block, std::size_t(n));
        if (limits.outputBytes && run.output.size() > limits.outputBytes) {
          tooMuch = true;
          break;
        }
      }
    }
  }
  if (timedOut || tooMuch) kill(pid, SIGKILL);
  close(in[0]);
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (tooMuch) run.end = ChildEnd::TooMuchOutput;
  else if (timedOut) run.end = ChildEnd::OutOfTime;
  else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    run.end = ChildEnd::CannotStart;
    run.systemCode = ENOENT;
  } else if (WIFEXITED(status)) {
    run.end = ChildEnd::Exited;
    run.exitCode = WEXITSTATUS(status);
  } else if (WTERMSIG(status) == SIGABRT) {
    run.end = ChildEnd::Aborted;
  } else if (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL) {
    run.end = ChildEnd::OutOfTime;
  } else {
    run.end = ChildEnd::Crashed;
    run.signal = WTERMSIG(status);
  }
  return run;
}

bool ForbidFileAccess() { return false; }

std::string CompanionProgram(const std::string& name) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string dir(self, std::size_t(n));
  dir.erase(dir.find_last_of('/') + 1);
  for (const std::string& candidate : {dir + name, dir + "../libexec/brix/" + name}) {
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

}  // namespace brix::platform
