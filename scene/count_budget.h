// The memory a scene reader may spend on what a file holds, and the reason
// given when the objects it counted would cost more. Readers build their
// objects through libraries (tinygltf, tinyobjloader) whose objects cost far
// more than the bytes that describe them, so each reader counts first,
// prices each count at what one object of its kind was measured to cost,
// and refuses the file before building anything when the sum exceeds the
// budget of its size. The budget is 12 times the input and 48 MB, which
// keeps a whole run within 16 times the input and 64 MB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/result.h"

namespace brix {

// The bytes reading an input of inputBytes bytes may spend on its objects.
long double ReadingBudget(std::size_t inputBytes);

// A count of one kind of object and what each one costs.
struct CountedCost {
  const char* what;  // plural, as in "it holds 5 materials"
  std::uint64_t count = 0;
  std::size_t unitBytes = 0;
};

long double TotalCost(const CountedCost* items, std::size_t size);

// Fails when items cost more than budget, with a Malformed error (without a
// file) whose reason names the kind that costs most: "it holds N
// materials, more than the M Brix reads from a file of its size".
Outcome CheckCounts(const CountedCost* items, std::size_t size, long double budget);

// What one decoding may still allocate from the counts and lengths a file
// gives: each such allocation is taken from it before it is made, so that
// a count the file states costs nothing until it is known to fit.
class DecodeAllowance {
public:
  explicit DecodeAllowance(long double bytes) : left_(bytes > 0 ? bytes : 0) {}
  // Takes count times unitBytes; false, taking nothing, when fewer are left.
  bool Take(long double count, long double unitBytes) {
    const long double bytes = count * unitBytes;
    if (!(bytes <= left_)) {
      refused_ = true;
      return false;
    }
    left_ -= bytes;
    return true;
  }
  long double Left() const { return left_; }
  // Whether a Take was refused.
  bool Refused() const { return refused_; }

private:
  long double left_;
  bool refused_ = false;
};

}  // namespace brix
