// Runs a test body without root's power over file permissions.
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace brix::test {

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

}  // namespace brix::test
