// Helpers shared by the Muscle Mode tests.
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>

#include "scene/vector3.h"

namespace brix {

inline void PrintTo(const Vector3& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

namespace test {

// Makes the current directory another one for the guard's lifetime.
class CurrentDirectory {
public:
  explicit CurrentDirectory(const std::string& path) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~CurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
  }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
  std::filesystem::path saved_;
};

// Permission bits do not stop root. Tests of unreadable files run their body
// in a child process that has given up the power to pass over them (the
// capabilities CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH). The body returns
// an empty text when all is well, else what went wrong.
inline bool DropFileAccessOverride() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  return ::syscall(SYS_capset, &header, data) == 0;
}

template <typename Body>
void ExpectUnprivileged(Body body) {
  EXPECT_EXIT(
      {
        if (!DropFileAccessOverride()) {
          std::cerr << "cannot drop the capabilities";
          std::_Exit(2);
        }
        std::string problems = body();
        std::cerr << problems;
        std::_Exit(problems.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace test
}  // namespace brix
