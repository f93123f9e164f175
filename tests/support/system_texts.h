// The system's error texts that the programs print, as the tests expect
// them on every system: POSIX's strerror texts, Windows' own messages.
#pragma once

#include <cerrno>
#include <string>

#include "platform/system.h"

namespace brix::test {

// A file that does not exist (ENOENT; ERROR_FILE_NOT_FOUND on Windows,
// which is the same number).
inline std::string NotFoundText() { return platform::SystemErrorText(ENOENT); }

// A directory of a path that does not exist (ENOENT; ERROR_PATH_NOT_FOUND,
// 3, on Windows).
inline std::string PathNotFoundText() {
#ifdef _WIN32
  return platform::SystemErrorText(3);
#else
  return platform::SystemErrorText(ENOENT);
#endif
}

// A directory where a file was wanted.
inline std::string IsDirectoryText() {
  return platform::SystemErrorText(platform::ErrorCode(platform::SystemError::IsDirectory));
}

}  // namespace brix::test
