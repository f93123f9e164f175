// ForbidFileAccess on POSIX systems: on Linux (x86-64 and AArch64) a seccomp
// filter that lets through the system calls a C++ program computes and
// allocates with, on the descriptors it has, and fails every other one with
// an error (EACCES for the calls that reach a file by its name or start a
// program, EPERM for the rest), so that a library that tries gets an error
// and goes on (arguments are read as little-endian words). Elsewhere the
// system cannot forbid it: false.
#if defined(__linux__) && (defined(__x86_64__) || (defined(__aarch64__) && !defined(__AARCH64EB__)))
#define BRIX_SECCOMP 1
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>
#endif

#include "platform/sanitizers.h"
#if defined(BRIX_LEAK_SANITIZER) && __has_include(<sanitizer/lsan_interface.h>)
#define BRIX_LEAK_CHECK 1
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/child_process.h"

namespace brix::platform {

#if defined(BRIX_SECCOMP)
namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#else
constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#endif

// Computing, allocating, threads, time, signals to itself, and the
// descriptors it holds (its three streams): reading, writing, closing;
// pipes within itself (the sanitizers test memory with one). fstat and
// newfstatat (glibc's fstat) can tell a named file's size and times, never
// its bytes.
constexpr int kAllowed[] = {
    __NR_read, __NR_write, __NR_readv, __NR_writev, __NR_pread64, __NR_lseek, __NR_close, __NR_fstat,
    __NR_newfstatat, __NR_fcntl, __NR_dup, __NR_dup3, __NR_ppoll, __NR_pselect6, __NR_mmap, __NR_munmap,
    __NR_mremap, __NR_mprotect, __NR_brk, __NR_madvise, __NR_futex, __NR_set_robust_list, __NR_set_tid_address,
    __NR_sched_yield, __NR_sched_getaffinity, __NR_getpid, __NR_gettid, __NR_getppid, __NR_getuid, __NR_geteuid,
    __NR_getgid, __NR_getegid, __NR_rt_sigaction, __NR_rt_sigprocmask, __NR_rt_sigreturn, __NR_sigaltstack,
    __NR_clock_gettime, __NR_clock_getres, __NR_clock_nanosleep, __NR_nanosleep, __NR_gettimeofday,
    __NR_getrandom, __NR_exit, __NR_exit_group, __NR_restart_syscall, __NR_uname, __NR_sysinfo, __NR_getrusage,
    __NR_times, __NR_pipe2,
#if defined(__NR_getrlimit)
    __NR_getrlimit,
#endif
#if defined(__NR_rseq)
    __NR_rseq,
#endif
#if defined(__x86_64__)
    __NR_poll, __NR_select, __NR_dup2, __NR_time, __NR_pipe,
#endif
};

// Reaching a file by its name, making one, or starting a program.
constexpr int kFileCalls[] = {
    __NR_openat, __NR_mkdirat, __NR_unlinkat, __NR_renameat2, __NR_linkat, __NR_symlinkat, __NR_truncate,
    __NR_ftruncate, __NR_mknodat, __NR_fchmodat, __NR_fchownat, __NR_faccessat, __NR_readlinkat, __NR_execve,
    __NR_execveat, __NR_socket, __NR_socketpair, __NR_connect, __NR_memfd_create, __NR_name_to_handle_at,
    __NR_open_by_handle_at,
#if defined(__NR_openat2)
    __NR_openat2,
#endif
#if defined(__NR_faccessat2)
    __NR_faccessat2,
#endif
#if defined(__x86_64__)
    __NR_open, __NR_creat, __NR_mkdir, __NR_rmdir, __NR_unlink, __NR_rename, __NR_renameat, __NR_link,
    __NR_symlink, __NR_mknod, __NR_chmod, __NR_chown, __NR_lchown, __NR_access, __NR_readlink,
#endif
};

constexpr std::uint32_t Error(int code) { return SECCOMP_RET_ERRNO | (std::uint32_t(code) & SECCOMP_RET_DATA); }

constexpr std::uint32_t ArgLow(int i) { return std::uint32_t(offsetof(seccomp_data, args) + 8 * i); }
constexpr std::uint32_t ArgHigh(int i) { return ArgLow(i) + 4; }

class Filter {
 public:
  void Load(std::uint32_t offset) { code_.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset)); }
  void Return(std::uint32_t action) { code_.push_back(BPF_STMT(BPF_RET | BPF_K, action)); }
  // Jumps skip the next `skip` instructions when the loaded word is (or
  // is not) value.
  void SkipUnless(std::uint32_t value, std::uint8_t skip) {
    code_.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, 0, skip));
  }
  void SkipIf(std::uint32_t value, std::uint8_t skip) {
    code_.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, skip, 0));
  }
  void SkipBelow(std::uint32_t value, std::uint8_t skip) {
    code_.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, value, 0, skip));
  }
  void SkipUnlessBits(std::uint32_t bits, std::uint8_t skip) {
    code_.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, bits, 0, skip));
  }
  // The call itself answered with action.
  void Answer(int call, std::uint32_t action) {
    SkipUnless(std::uint32_t(call), 1);
    Return(action);
  }
  sock_fprog Program() { return {static_cast<unsigned short>(code_.size()), code_.data()}; }

 private:
  std::vector<sock_filter> code_;
};

// A call that is let through only when argument arg (its low 32 bits) is
// value; the number of the call stays loaded for what follows.
void AllowWhenArgument(Filter& filter, int call, int arg, std::uint32_t value) {
  filter.SkipUnless(std::uint32_t(call), 4);
  filter.Load(ArgLow(arg));
  filter.SkipUnless(value, 1);
  filter.Return(SECCOMP_RET_ALLOW);
  filter.Return(Error(EPERM));
}

}  // namespace

bool ForbidFileAccess() {
#if defined(BRIX_LEAK_CHECK)
  // The leak check at exit needs what the filter forbids (a process of its
  // own, /proc): it is done here, once, instead.
  __lsan_do_leak_check();
#endif
  Filter filter;
  filter.Load(offsetof(seccomp_data, arch));
  filter.SkipIf(kArch, 1);
  filter.Return(SECCOMP_RET_KILL_PROCESS);
  filter.Load(offsetof(seccomp_data, nr));
#if defined(__x86_64__)
  // The x32 calls of the same architecture: none.
  filter.SkipBelow(__X32_SYSCALL_BIT, 1);
  filter.Return(Error(EPERM));
#endif
  for (int call : kAllowed) filter.Answer(call, SECCOMP_RET_ALLOW);
  // Threads, not processes.
  filter.SkipUnless(__NR_clone, 4);
  filter.Load(ArgLow(0));
  filter.SkipUnlessBits(CLONE_THREAD, 1);
  filter.Return(SECCOMP_RET_ALLOW);
  filter.Return(Error(EPERM));
  // clone3's flags are out of the filter's sight: "not there", and the C
  // library falls back to clone.
  filter.Answer(__NR_clone3, Error(ENOSYS));
  // Signals to itself only (abort, raise).
  const std::uint32_t self = std::uint32_t(::getpid());
  AllowWhenArgument(filter, __NR_tgkill, 0, self);
  AllowWhenArgument(filter, __NR_kill, 0, self);
  // Limits read, not set.
  filter.SkipUnless(__NR_prlimit64, 6);
  filter.Load(ArgLow(2));
  filter.SkipUnless(0, 3);
  filter.Load(ArgHigh(2));
  filter.SkipUnless(0, 1);
  filter.Return(SECCOMP_RET_ALLOW);
  filter.Return(Error(EPERM));
  for (int call : kFileCalls) filter.Answer(call, Error(EACCES));
  filter.Return(Error(EPERM));

  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  sock_fprog program = filter.Program();
  // On every thread of the process, not only this one.
  if (::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) == 0) return true;
  return errno == ENOSYS && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

#else

bool ForbidFileAccess() { return false; }

#endif

}  // namespace brix::platform
