// Findings of the fuzz targets: a broken promise is reported on stderr and
// ends the process, so that libFuzzer keeps the input that broke it.
#pragma once

#include <string_view>

namespace brix::fuzz {

[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});

inline void Expect(bool condition, std::string_view what, std::string_view detail = {}) {
  if (!condition) Fail(what, detail);
}

}  // namespace brix::fuzz
