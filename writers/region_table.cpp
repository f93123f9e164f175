#include "writers/region_table.h"

namespace brix {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::uint16_t RegionNumber(std::string_view meshName) {
  std::size_t i = 1;
  while (i < meshName.size() && IsSpace(meshName[i])) ++i;
  bool negative = false;
  if (i < meshName.size() && (meshName[i] == '+' || meshName[i] == '-')) negative = meshName[i++] == '-';
  // Reducing at every digit gives the same 16 bits as reducing the whole
  // number, however many digits it has.
  std::uint32_t value = 0;
  for (; i < meshName.size() && meshName[i] >= '0' && meshName[i] <= '9'; ++i)
    value = (value * 10 + std::uint32_t(meshName[i] - '0')) & 0xFFFFu;
  if (negative) value = (0x10000u - value) & 0xFFFFu;
  return static_cast<std::uint16_t>(value);
}

Region& GetRegion(RegionTable& table, std::string_view meshName) { return table[RegionNumber(meshName)]; }

}  // namespace brix
