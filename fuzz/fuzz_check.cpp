/*
 * Prints the finding on stderr, each text with its length because a string_view need not end in a
 * zero, then aborts.
 */
#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace brix::fuzz {

void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\n==brix-fuzz== %.*s", int(what.size()), what.data());
  if (!detail.empty()) std::fprintf(stderr, ": %.*s", int(detail.size()), detail.data());
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace brix::fuzz
