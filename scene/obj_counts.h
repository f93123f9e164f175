// A count of what an OBJ scene and its material libraries hold, made before
// tinyobjloader reads them: its objects cost many times the bytes that
// describe them (a group of one face, a face of millions of corners on one
// line, a material of one "newmtl" line), so the statements are counted and
// priced first, and the scene refused when reading them would take more
// memory than a scene of its size may.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brix {

// The memory left for one OBJ scene's reading.
class ObjMemoryBudget {
public:
  // Empty when the OBJ text, read from a file of inputBytes bytes, fits in
  // the budget of its size, else the reason it cannot be read.
  std::string TakeScene(std::string_view text, std::size_t inputBytes);
  // The same for a material library the scene names, with the materials of
  // the libraries taken before it: each library's bytes add to the budget.
  std::string TakeLibrary(std::string_view bytes);

private:
  long double left_ = 0;
  std::uint64_t materials_ = 0;
};

}  // namespace brix
