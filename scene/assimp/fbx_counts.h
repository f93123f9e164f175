// The array counts of an FBX file, checked before assimp reads it. assimp
// reserves an ASCII array's "*N" elements and inflates a binary array to
// its stated element count before it checks either against the file, so a
// few bytes could make it allocate gigabytes.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace brix {

// Fails saying why the file's arrays are refused: an ASCII array counting more
// elements than the file has bytes for, a binary array whose elements
// (inflated, all arrays together) would cost more than the reading budget
// of the file's size (scene/count_budget.h), or a binary node record that
// runs past its parent or the file; or a "Layer" record without its index,
// which assimp reads without a check.
Outcome CheckFbxCounts(std::string_view bytes);

}  // namespace brix
