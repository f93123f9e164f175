// A point of an engine text file, as printed: the writers print from
// doubles, so a double holds every printed digit.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace brix {

struct TextPoint {
  double x = 0, y = 0, z = 0;
};

// Three words that are each a number (ParseNumber), as a point.
std::optional<TextPoint> PointOfWords(const std::vector<std::string_view>& words, std::size_t first);

}  // namespace brix
