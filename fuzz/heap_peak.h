// The most heap one input holds at a time, through the sanitizer
// allocator's hooks, so that a target can hold every input to a memory
// bound that grows with its size.
#pragma once

#include <cstddef>

namespace brix::fuzz {

class HeapPeak {
public:
  HeapPeak();  // starts measuring from what is allocated now
  // Bytes above the start at the highest point so far.
  std::size_t Peak() const;

private:
  std::size_t base_;
};

// Fails when the peak exceeds factor times the input size plus slack.
void CheckHeapBound(const HeapPeak& peak, std::size_t inputSize, std::size_t factor, std::size_t slack);

}  // namespace brix::fuzz
