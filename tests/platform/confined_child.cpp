// The child that child_process_test.cpp runs confined: its first argument
// picks what it does. On Windows each command starts with
// ForbidFileAccess, which forbids no file there.
//   echo               writes its input back
//   write N            writes N bytes of 'x'
//   exit N             exits with N without reading its input
//   stderr             writes to stderr, then "out" to stdout
//   crash | abort      writes through a null pointer | calls abort()
//   spin | sleep       uses the processor | sleeps, for a minute
//   allocate           allocates 1 MB blocks until one fails: "bad_alloc",
//                      or "no limit" after 4 GB
//   fds                how many descriptors it holds open (POSIX)
//   open free|forbid FILE FOLDER
//                      ForbidFileAccess first with forbid ("forbidden",
//                      or "refused" when it is refused), then the errno of
//                      reading FILE, of creating FOLDER/made, and on POSIX of
//                      making a socket and starting a process
//   forbid-compute     ForbidFileAccess, then its input's bytes summed on a
//                      thread of its own, 16 MB allocated: "sum N ok"
//   forbid-echo        ForbidFileAccess, then echo
//   forbid-abort       ForbidFileAccess, then abort()
//   companion NAME     CompanionProgram(NAME)
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/child_process.h"
#include "platform/sanitizers.h"

// A crash ends it with its signal under AddressSanitizer and
// ThreadSanitizer too, whose own report would end it with an exit code.
#if defined(BRIX_ADDRESS_SANITIZER)
extern "C" const char* __asan_default_options() { return "handle_segv=0"; }
#elif defined(BRIX_THREAD_SANITIZER)
extern "C" const char* __tsan_default_options() { return "handle_segv=0"; }
#endif

namespace {

std::string Input() {
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

int ErrorOfOpening(const std::string& path, const char* mode) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), mode);
  const int error = file ? 0 : errno;
  if (file) std::fclose(file);
  return error;
}

int Open(bool forbid, const std::string& file, const std::string& folder) {
  std::string report;
  if (forbid) report += brix::platform::ForbidFileAccess() ? "forbidden " : "refused ";
  report += "read " + std::to_string(ErrorOfOpening(file, "rb"));
  report += " create " + std::to_string(ErrorOfOpening(folder + "/made", "wb"));
#ifndef _WIN32
  errno = 0;
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  report += " socket " + std::to_string(sock >= 0 ? 0 : errno);
  if (sock >= 0) ::close(sock);
  errno = 0;
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  report += " process " + std::to_string(pid >= 0 ? 0 : errno);
#endif
  Print(report);
  return 0;
}

int ForbidAndCompute() {
  if (!brix::platform::ForbidFileAccess()) return 2;
  const std::string input = Input();
  std::mutex guard;
  unsigned long sum = 0;
  std::thread adder([&] {
    unsigned long local = 0;
    for (unsigned char c : input) local += c;
    std::lock_guard<std::mutex> hold(guard);
    sum = local;
  });
  adder.join();
  std::vector<char> block(16 << 20, 1);
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  Print("sum " + std::to_string(sum) + (block[block.size() - 1] == 1 && now != 0 ? " ok" : " wrong"));
  return 0;
}

int Allocate() {
  std::vector<std::unique_ptr<char[]>> blocks;
  try {
    for (int i = 0; i < 4096; ++i) {
      blocks.emplace_back(new char[1 << 20]);
      char* volatile block = blocks.back().get();  // kept, not left out as unused
      *block = 1;
    }
  } catch (const std::bad_alloc&) {
    blocks.clear();
    Print("bad_alloc");
    return 0;
  }
  Print("no limit");
  return 0;
}

int CountDescriptors() {
#ifdef _WIN32
  Print("?");
#else
  int open = 0;
  for (int fd = 0; fd < 65536; ++fd)
    if (::fcntl(fd, F_GETFD) >= 0) ++open;
  Print(std::to_string(open));
#endif
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  // Which forbids no file there, but makes a crash end it under Wine too
  // (whose debugger would write to its stdout first, when it ends at all).
  brix::platform::ForbidFileAccess();
#endif
  const std::string what = argc > 1 ? argv[1] : "";
  const std::string first = argc > 2 ? argv[2] : "";
  if (what == "echo") {
    Print(Input());
  } else if (what == "write") {
    Print(std::string(std::stoul(first), 'x'));
  } else if (what == "exit") {
    return std::stoi(first);
  } else if (what == "stderr") {
    std::fputs("noise", stderr);
    std::fflush(stderr);
    Print("out");
  } else if (what == "crash") {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  } else if (what == "abort") {
    std::abort();
  } else if (what == "spin") {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    volatile unsigned long turns = 0;
    while (std::chrono::steady_clock::now() < end) turns = turns + 1;
  } else if (what == "sleep") {
    std::this_thread::sleep_for(std::chrono::minutes(1));
  } else if (what == "allocate") {
    return Allocate();
  } else if (what == "fds") {
    return CountDescriptors();
  } else if (what == "open" && argc > 4) {
    return Open(first == "forbid", argv[3], argv[4]);
  } else if (what == "forbid-compute") {
    return ForbidAndCompute();
  } else if (what == "forbid-echo") {
    if (!brix::platform::ForbidFileAccess()) return 2;
    Print(Input());
  } else if (what == "forbid-abort") {
    brix::platform::ForbidFileAccess();
    std::abort();
  } else if (what == "companion") {
    Print(brix::platform::CompanionProgram(first));
  } else {
    return 100;
  }
  return 0;
}
