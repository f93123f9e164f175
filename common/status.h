// Status codes shared by every run: negative means failure.
#pragma once

#include <cstdint>

namespace brix {

using Status = std::int32_t;

inline constexpr Status S_OK = 0;
// An input or output file cannot be opened or created.
inline constexpr Status E_ACCESSDENIED = static_cast<Status>(0x80070005u);
// Every other failure.
inline constexpr Status E_FAIL = static_cast<Status>(0x80004005u);

inline constexpr bool Failed(Status status) { return status < 0; }

}  // namespace brix
