// A Collada file's XML read as the XML parser (pugixml) hands it to
// assimp: attribute values with their character references replaced,
// integers as pugixml converts them, and the numbers of index lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace brix {

inline bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline bool IsXmlDigit(char c) { return c >= '0' && c <= '9'; }

// The value of the first attribute called name in a tag's body (what
// follows the element's name up to '>'), or nothing when it has none.
std::optional<std::string> Attribute(std::string_view body, std::string_view name);

// A count or index attribute as pugixml's as_int and as_uint read it:
// leading spaces, a sign, hexadecimal after "0x", saturated.
std::int64_t XmlInt(std::string_view value);
std::uint64_t XmlUint(std::string_view value);

// The numbers of an index list (<p>, <vcount>, <v>, <h>) from contentAt to
// the next element, CDATA sections included, counted in numbers and each
// given to each (when set) as assimp reads it, an unsigned 32-bit number;
// fails on a character that is no digit, which would keep assimp's parser
// adding the same index without end.
Outcome CheckList(std::string_view text, std::size_t contentAt, std::size_t tagAt, std::string_view list,
                  std::uint64_t& numbers, const std::function<void(std::uint64_t)>& each);

}  // namespace brix
