// The counts of an FBX file, checked before assimp reads it. assimp
// reserves an ASCII array's "*N" elements and inflates a binary array to
// its stated element count before it checks either against the file,
// builds an object for every token and record, copies a model below each
// of its parents and recurses for each level of records and models, so a
// few bytes could make it allocate gigabytes or run out of stack.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace brix {

// Fails saying why the file is refused: an ASCII array counting more
// elements than the file has bytes for, a binary array whose elements
// (inflated, all arrays together) would cost more than the reading budget
// of the file's size (scene/count_budget.h), or a binary node record that
// runs past its parent or the file; a "Layer" record without its index,
// which assimp reads without a check; records or models nested deeper
// than assimp's recursion safely reaches, a model among its own parents,
// models placed more often than the budget pays for; or tokens, records,
// models, placements and polygon corners, each priced at what assimp was
// measured to spend on it, that cost more than the budget.
Outcome CheckFbxCounts(std::string_view bytes);

}  // namespace brix
