// Number formatting for the engine's text files. Never depends on the
// process locale: always a full stop, and a negative zero keeps its minus
// sign, as printf's "%.2f" prints it in the C locale.
#pragma once

#include <cstdint>
#include <string>

namespace brix {

// printf("%.Nf", value) in the C locale.
std::string FormatFixed(double value, int decimals);
inline std::string Format2(double value) { return FormatFixed(value, 2); }
inline std::string Format3(double value) { return FormatFixed(value, 3); }
// printf("%d", value).
std::string FormatInt(std::int64_t value);
// A count or an index of something held in memory, printf("%llu", value):
// never shown negative, however large.
std::string FormatCount(std::uint64_t value);

// strtod in the C locale on the longest leading decimal number (leading tabs
// and blanks skipped); 0 when the text does not begin with one.
double ParseDecimal(std::string_view text);

}  // namespace brix
