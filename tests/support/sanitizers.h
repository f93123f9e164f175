// BRIX_UNDER_ASAN is defined when the tests are built with
// AddressSanitizer, whose shadow memory rules out an address space limit.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define BRIX_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIX_UNDER_ASAN 1
#endif
#endif
