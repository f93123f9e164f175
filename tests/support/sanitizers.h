// BRIX_UNDER_ASAN is defined when the tests are built with
// AddressSanitizer, whose shadow memory rules out an address space limit.
#pragma once

#include "platform/sanitizers.h"

#if defined(BRIX_ADDRESS_SANITIZER)
#define BRIX_UNDER_ASAN 1
#endif

// UndefinedBehaviorSanitizer, built with AddressSanitizer here, checks a
// virtual call's object through a pipe of its own: with every file handle
// taken it reports a fault that is none, so such tests skip its checks.
#ifdef BRIX_UNDER_ASAN
#define BRIX_SKIP_WITHOUT_FILE_HANDLES() GTEST_SKIP() << "the sanitizers' checks need file handles of their own"
#else
#define BRIX_SKIP_WITHOUT_FILE_HANDLES() static_cast<void>(0)
#endif
