// Helpers shared by the Muscle Mode tests.
#pragma once

#include <gtest/gtest.h>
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
// in a child process that has given up root (as user and group "nobody"); the
// body returns an empty text when all is well, else what went wrong. The
// directories the child uses must be open to everybody.
template <typename Body>
void ExpectUnprivileged(Body body) {
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
          std::cerr << "cannot give up root";
          std::_Exit(2);
        }
        std::string problems = body();
        std::cerr << problems;
        std::_Exit(problems.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

inline void OpenToEverybody(const std::string& path) {
  std::filesystem::permissions(path, std::filesystem::perms::all);
}

}  // namespace test
}  // namespace brix
