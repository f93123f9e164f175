// Which sanitizer a build runs under, for the few places that must behave
// otherwise there: an address-space limit cannot hold the shadow memory of
// AddressSanitizer, ThreadSanitizer or MemorySanitizer, and a sanitized
// child must end by its signal, not by the sanitizer's report.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define BRIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIX_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define BRIX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BRIX_THREAD_SANITIZER 1
#endif
#endif

#if defined(__has_feature)
#if __has_feature(memory_sanitizer)
#define BRIX_MEMORY_SANITIZER 1
#endif
#if __has_feature(leak_sanitizer)
#define BRIX_LEAK_SANITIZER 1
#endif
#endif
#if defined(BRIX_ADDRESS_SANITIZER) && !defined(BRIX_LEAK_SANITIZER)
#define BRIX_LEAK_SANITIZER 1  // AddressSanitizer brings the leak check
#endif

#if defined(BRIX_ADDRESS_SANITIZER) || defined(BRIX_THREAD_SANITIZER) || defined(BRIX_MEMORY_SANITIZER)
#define BRIX_SHADOW_MEMORY 1
#endif
