// Skipping a test on a system that lacks what it needs, with the reason in
// the test's output.
#pragma once

#include <gtest/gtest.h>

// On Windows: GTEST_SKIP() with the reason (links that need a privilege,
// names that Windows does not allow, POSIX error codes and their texts).
#ifdef _WIN32
#define BRIX_SKIP_ON_WINDOWS(reason) GTEST_SKIP() << "not on Windows: " << (reason)
#else
#define BRIX_SKIP_ON_WINDOWS(reason) static_cast<void>(0)
#endif
