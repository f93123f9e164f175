#include "scene/assimp/fbx_counts.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/bytes.h"
#include "common/number_format.h"
#include "scene/count_budget.h"

namespace brix {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "*N" followed by "{": each element takes at least a digit and a comma.
Outcome CheckAsciiArrays(std::string_view text) {
  for (std::size_t at = text.find('*'); at != std::string_view::npos; at = text.find('*', at + 1)) {
    std::size_t end = at + 1;
    std::uint64_t count = 0;
    for (; end < text.size() && IsDigit(text[end]); ++end)
      if (count <= text.size()) count = count * 10 + std::uint64_t(text[end] - '0');
    if (end == at + 1) continue;
    const std::size_t digitsEnd = end;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
    if (end >= text.size() || text[end] != '{') continue;
    if (count > text.size() / 2 + 1)
      return Error::Malformed("an array counts " +
                              std::string(text.substr(at + 1, std::min<std::size_t>(digitsEnd - at - 1, 20))) +
                              " elements, more than the file holds");
  }
  return {};
}

// assimp takes a geometry's "Layer" record's index without looking: one
// without it (a "Layer:" followed by no number) crashes it.
const char kLayerWithoutIndex[] = "a Layer record holds no index";

Outcome CheckAsciiLayers(std::string_view text) {
  for (std::size_t at = text.find("Layer:"); at != std::string_view::npos; at = text.find("Layer:", at + 6)) {
    if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\t' && text[at - 1] != '\n' && text[at - 1] != '\r' &&
        text[at - 1] != '{')
      continue;  // the end of another name
    std::size_t value = at + 6;
    while (value < text.size() && (text[value] == ' ' || text[value] == '\t')) ++value;
    if (value >= text.size() || !(IsDigit(text[value]) || text[value] == '-'))
      return Error::Malformed(kLayerWithoutIndex);
  }
  return {};
}

// Walks the node records of a binary FBX (7.5 and later: 64-bit offsets),
// adding up the bytes of every array property.
Outcome CheckBinaryArrays(std::string_view bytes) {
  constexpr std::size_t kHeader = 27;
  if (bytes.size() < kHeader) return {};  // assimp refuses it on its own
  const std::uint32_t version = LoadU32LE(bytes.data() + 23);
  const bool wide = version >= 7500;
  const std::size_t word = wide ? 8 : 4;
  const std::size_t recordHead = 3 * word + 1;
  const long double budget = ReadingBudget(bytes.size());
  long double arrayBytes = 0;
  const auto load = [&](std::size_t at) -> std::uint64_t {
    const std::uint64_t low = LoadU32LE(bytes.data() + at);
    return wide ? low | std::uint64_t(LoadU32LE(bytes.data() + at + 4)) << 32 : low;
  };
  const Error broken = Error::Malformed("a node record of the binary FBX runs past its end");
  // The end of each open node; records follow one another up to it.
  std::vector<std::uint64_t> ends{bytes.size()};
  std::size_t at = kHeader;
  while (!ends.empty()) {
    if (at == ends.back()) {
      ends.pop_back();
      continue;
    }
    if (at + recordHead > ends.back()) return ends.size() == 1 ? Outcome() : Outcome(broken);  // the footer
    const std::uint64_t end = load(at), properties = load(at + word), listLength = load(at + 2 * word);
    const std::size_t nameLength = static_cast<unsigned char>(bytes[at + 3 * word]);
    if (end == 0) {  // the null record closing a list of records; the footer follows the top one
      if (ends.size() == 1) return {};
      at += recordHead;
      continue;
    }
    if (end <= at || end > ends.back()) return broken;
    std::size_t p = at + recordHead + nameLength;
    if (p > end || listLength > end - p) return broken;
    if (bytes.substr(at + recordHead, nameLength) == "Layer" &&
        (properties == 0 || listLength == 0 || (bytes[p] != 'I' && bytes[p] != 'L' && bytes[p] != 'Y')))
      return Error::Malformed(kLayerWithoutIndex);
    const std::size_t listEnd = p + listLength;
    for (std::uint64_t k = 0; k < properties && p < listEnd; ++k) {
      const char type = bytes[p++];
      std::size_t size = 0;
      switch (type) {
        case 'Y': size = 2; break;
        case 'C': size = 1; break;
        case 'I':
        case 'F': size = 4; break;
        case 'D':
        case 'L': size = 8; break;
        case 'S':
        case 'R':
          if (p + 4 > listEnd) return broken;
          size = 4 + std::size_t(LoadU32LE(bytes.data() + p));
          break;
        case 'f':
        case 'd':
        case 'l':
        case 'i':
        case 'b':
        case 'c': {
          if (p + 12 > listEnd) return broken;
          const std::uint32_t count = LoadU32LE(bytes.data() + p);
          const std::uint32_t stored = LoadU32LE(bytes.data() + p + 8);
          const std::size_t element = type == 'b' || type == 'c' ? 1 : (type == 'f' || type == 'i') ? 4 : 8;
          arrayBytes += static_cast<long double>(count) * element;
          if (arrayBytes > budget)
            return Error::Malformed("its arrays hold " + FormatCount(std::uint64_t(arrayBytes)) +
                                    " bytes, more than Brix reads from a file of its size");
          size = 12 + std::size_t(stored);
          break;
        }
        default: return Error::Malformed("a node record of the binary FBX holds a property of unknown type");
      }
      if (size > listEnd - p) return broken;
      p += size;
    }
    // Nested records follow the property list, up to the node's end.
    ends.push_back(end);
    at = listEnd;
  }
  return {};
}

}  // namespace

Outcome CheckFbxCounts(std::string_view bytes) {
  if (bytes.substr(0, 18) == "Kaydara FBX Binary") return CheckBinaryArrays(bytes);
  if (Outcome arrays = CheckAsciiArrays(bytes); !arrays) return arrays;
  return CheckAsciiLayers(bytes);
}

}  // namespace brix
