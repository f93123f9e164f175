// What a Collada file is checked for before assimp reads it: the two ways
// a few bytes make assimp's Collada reader run or allocate without bound.
#pragma once

#include <string>
#include <string_view>

namespace brix {

// Empty, or why the file is refused: an index list (<p>, <vcount>, <v>,
// <h>) holding a character that is no digit, which assimp's parser would
// answer by adding the same index without end; node instances
// (<instance_node>, nested nodes) that expand to more nodes than the
// reading budget of the file's size pays for (assimp copies each instanced
// node tree), or that instance themselves.
std::string ColladaCheckProblem(std::string_view text);

}  // namespace brix
