#include "scene/obj_counts.h"

#include <algorithm>

#include "scene/count_budget.h"
#include "scene/obj_lines.h"

namespace brix {
namespace {

// Bytes per object through tinyobjloader and the scene decoded from it, as
// measured. The faces, lines and points of the group being read are held
// twice over until the group ends, and once more as they grow.
constexpr std::size_t kVertexBytes = 32;
constexpr std::size_t kFaceBytes = 28;
constexpr std::size_t kCornerBytes = 16;
constexpr std::size_t kGroupFaceBytes = 50;
constexpr std::size_t kGroupCornerBytes = 30;
constexpr std::size_t kGroupBytes = 900;
constexpr std::size_t kMaterialSwitchBytes = 100;
constexpr std::size_t kMaterialBytes = 3200;

// Calls visit(word, rest) for each line that holds a statement.
template <typename Visit>
void EachStatement(std::string_view text, Visit visit) {
  ForEachObjLine(text, [&](std::string_view word, std::string_view rest) {
    visit(word, rest);
    return true;
  });
}

std::uint64_t Words(std::string_view text) {
  std::uint64_t words = 0;
  bool inWord = false;
  for (char c : text) {
    const bool blank = kObjBlanks.find(c) != std::string_view::npos;
    if (!blank && !inWord) ++words;
    inWord = !blank;
  }
  return words;
}

}  // namespace

std::string ObjMemoryBudget::TakeScene(std::string_view text, std::size_t inputBytes) {
  std::uint64_t vertices = 0, texVertices = 0, normals = 0, faces = 0, corners = 0, indices = 0, groups = 0,
                switches = 0;
  std::uint64_t groupFaces = 0, groupCorners = 0, mostFaces = 0, mostCorners = 0;
  bool opened = false;
  EachStatement(text, [&](std::string_view word, std::string_view rest) {
    if (word == "v") ++vertices;
    else if (word == "vt") ++texVertices;
    else if (word == "vn") ++normals;
    else if (word == "usemtl") ++switches;
    else if (word == "g" || word == "o") {
      opened = false;
      groupFaces = groupCorners = 0;
    } else if (word == "f" || word == "l" || word == "p") {
      groups += !opened;  // a group without faces, lines or points costs nothing
      opened = true;
      const std::uint64_t n = Words(rest);
      if (word == "f") {
        ++faces;
        ++groupFaces;
        corners += n;
      } else {
        indices += n;
      }
      groupCorners += n;
      mostFaces = std::max(mostFaces, groupFaces);
      mostCorners = std::max(mostCorners, groupCorners);
    }
  });
  const CountedCost items[] = {
      {"vertices", vertices, kVertexBytes},
      {"texture vertices", texVertices, kVertexBytes},
      {"normals", normals, kVertexBytes},
      {"faces", faces, kFaceBytes},
      {"face corners", corners, kCornerBytes},
      {"line and point indices", indices, kCornerBytes},
      {"groups", groups, kGroupBytes},
      {"material switches", switches, kMaterialSwitchBytes},
      {"faces in one group", mostFaces, kGroupFaceBytes},
      {"corners of faces, lines and points in one group", mostCorners, kGroupCornerBytes},
  };
  const std::size_t size = sizeof items / sizeof items[0];
  left_ = ReadingBudget(inputBytes);
  std::string problem = CountProblem(items, size, left_);
  left_ -= TotalCost(items, size);
  return problem;
}

std::string ObjMemoryBudget::TakeLibrary(std::string_view bytes) {
  std::uint64_t materials = 0;
  EachStatement(bytes, [&](std::string_view word, std::string_view) { materials += word == "newmtl"; });
  materials_ += materials;
  left_ += ReadingBudget(bytes.size()) - ReadingBudget(0);
  const CountedCost item{"materials in its material libraries", materials_, kMaterialBytes};
  return CountProblem(&item, 1, std::max(left_, 0.0L));
}

}  // namespace brix
