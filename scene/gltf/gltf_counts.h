// A count of what a glTF document's JSON holds, made before any tree of it
// is built: tinygltf's model costs hundreds of bytes to kilobytes for each
// object however few bytes the object takes in the file ("{}" is a whole
// material), so a few megabytes of JSON could otherwise take gigabytes. A
// streaming pass counts the objects of each kind and every JSON value, and
// the document is refused when what they would cost exceeds a fixed multiple
// of the file's size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/result.h"

namespace brix {

// Fails, saying why (CheckCounts), unless what json holds can be read within
// the memory allowed for an input of inputBytes bytes. Malformed JSON is
// counted as far as it goes and left to the document's checks. With cost,
// sets it to what the objects were priced at.
Outcome CheckGltfCounts(std::string_view json, std::size_t inputBytes, long double* cost = nullptr);

}  // namespace brix
