// What a Collada file is checked for before assimp reads it: the ways a
// few bytes make assimp's Collada reader run, allocate or recurse without
// bound.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace brix {

// Fails saying why the file is refused: an index list (<p>, <vcount>, <v>,
// <h>, CDATA sections included) holding a character that is no digit,
// which assimp's parser would answer by adding the same index without end;
// node trees (visual scenes, <library_nodes>, <instance_node> resolved as
// assimp resolves them: a library tree by the last of equal ids, else the
// scene's first node of that name or id) that instance themselves, nest
// deeper than assimp's recursion safely reaches, or expand to more nodes
// than the reading budget of the file's size pays for (assimp copies each
// instanced tree); or elements of any kind, each priced at what assimp
// was measured to build for it, that cost more than that budget.
Outcome CheckColladaText(std::string_view text);

}  // namespace brix
