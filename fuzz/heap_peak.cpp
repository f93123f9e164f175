/*
 * Keeps the highest heap level in one process-wide variable, which the malloc hook raises and a
 * new HeapPeak sets back to the current level. Building a second HeapPeak therefore loses the peak
 * that a first one had seen.
 */
#include "fuzz/heap_peak.h"

#include <sanitizer/allocator_interface.h>

#include <string>

#include "fuzz/fuzz_check.h"

namespace brix::fuzz {
namespace {

std::size_t highest = 0;

void OnMalloc(const volatile void*, std::size_t) {
  std::size_t now = __sanitizer_get_current_allocated_bytes();
  if (now > highest) highest = now;
}

void OnFree(const volatile void*) {}

bool Install() { return __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0; }

}  // namespace

HeapPeak::HeapPeak() {
  // The hooks stay for the life of the process, so only the first HeapPeak installs them.
  static const bool installed = Install();
  if (!installed) Fail("cannot install the allocator hooks");
  base_ = __sanitizer_get_current_allocated_bytes();
  highest = base_;
}

std::size_t HeapPeak::Peak() const { return highest > base_ ? highest - base_ : 0; }

void CheckHeapBound(const HeapPeak& peak, std::size_t inputSize, std::size_t factor, std::size_t slack) {
  std::size_t used = peak.Peak();
  if (used > factor * inputSize + slack)
    Fail("the heap grew beyond its bound",
         std::to_string(used) + " bytes for an input of " + std::to_string(inputSize) + " bytes");
}

}  // namespace brix::fuzz
