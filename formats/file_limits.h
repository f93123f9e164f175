// The limits of every engine file, shared by the writers and the readers:
// a writer refuses to write a file beyond them, and a reader refuses to
// read one, so whatever Brix writes, brix-inspect reads back.
//
// They bound what a reader makes of a file (its records and their reports
// grow with the lines and the variants), and lie far beyond any asset the
// engine loads: a template of 65,000 parts, a folder of 65,536 poses.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brix::file_limits {

// The bytes of any engine file.
inline constexpr std::uint64_t kMaxFileBytes = 256ull << 20;

// The lines of a text file (UNI, .Furn, .Bldg) that are not empty.
inline constexpr std::size_t kMaxTextLines = std::size_t(1) << 18;

}  // namespace brix::file_limits
