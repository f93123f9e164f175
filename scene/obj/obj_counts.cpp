#include "scene/obj/obj_counts.h"

#include <algorithm>

#include "scene/count_budget.h"
#include "scene/obj/obj_lines.h"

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

bool IsObjBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::uint64_t Words(std::string_view text) {
  std::uint64_t words = 0;
  bool inWord = false;
  for (char c : text) {
    const bool blank = IsObjBlank(c);
    words += !blank && !inWord;
    inWord = !blank;
  }
  return words;
}

// The group's counts once it ends.
void EndRun(ObjStatementCounts& counts, const ObjStatementCounts::Run& run) {
  counts.groups += run.opened;  // a group without faces, lines or points costs nothing
  counts.mostFaces = std::max(counts.mostFaces, run.faces);
  counts.mostCorners = std::max(counts.mostCorners, run.corners);
}

}  // namespace

ObjStatementCounts CountObjStatements(std::string_view text) {
  ObjStatementCounts counts;
  ObjStatementCounts::Run run;
  EachStatement(text, [&](std::string_view word, std::string_view rest) {
    if (word == "v") ++counts.vertices;
    else if (word == "vt") ++counts.texVertices;
    else if (word == "vn") ++counts.normals;
    else if (word == "usemtl") ++counts.switches;
    else if (word == "g" || word == "o") {
      if (counts.grouped) EndRun(counts, run);
      else counts.head = run;
      counts.grouped = true;
      run = {};
    } else if (word == "f" || word == "l" || word == "p") {
      run.opened = true;
      const std::uint64_t n = Words(rest);
      if (word == "f") {
        ++counts.faces;
        ++run.faces;
        counts.corners += n;
      } else {
        counts.indices += n;
      }
      run.corners += n;
    }
  });
  if (counts.grouped) counts.tail = run;
  else counts.head = run;
  return counts;
}

void AddObjStatementCounts(ObjStatementCounts& whole, const ObjStatementCounts& part) {
  whole.vertices += part.vertices;
  whole.texVertices += part.texVertices;
  whole.normals += part.normals;
  whole.faces += part.faces;
  whole.corners += part.corners;
  whole.indices += part.indices;
  whole.switches += part.switches;
  // The group open at the end of whole goes on with the part's head.
  ObjStatementCounts::Run& open = whole.grouped ? whole.tail : whole.head;
  open.faces += part.head.faces;
  open.corners += part.head.corners;
  open.opened = open.opened || part.head.opened;
  if (!part.grouped) return;
  EndRun(whole, open);  // at the part's first "g" or "o"
  whole.groups += part.groups;
  whole.mostFaces = std::max(whole.mostFaces, part.mostFaces);
  whole.mostCorners = std::max(whole.mostCorners, part.mostCorners);
  whole.grouped = true;
  whole.tail = part.tail;
}

std::string ObjMemoryBudget::TakeScene(std::string_view text, std::size_t inputBytes) {
  ObjStatementCounts whole;
  AddObjStatementCounts(whole, CountObjStatements(text));
  return TakeScene(whole, inputBytes);
}

std::string ObjMemoryBudget::TakeScene(const ObjStatementCounts& counts, std::size_t inputBytes) {
  // The group open at the end ends with the text.
  ObjStatementCounts whole = counts;
  EndRun(whole, whole.grouped ? whole.tail : whole.head);
  const CountedCost items[] = {
      {"vertices", whole.vertices, kVertexBytes},
      {"texture vertices", whole.texVertices, kVertexBytes},
      {"normals", whole.normals, kVertexBytes},
      {"faces", whole.faces, kFaceBytes},
      {"face corners", whole.corners, kCornerBytes},
      {"line and point indices", whole.indices, kCornerBytes},
      {"groups", whole.groups, kGroupBytes},
      {"material switches", whole.switches, kMaterialSwitchBytes},
      {"faces in one group", whole.mostFaces, kGroupFaceBytes},
      {"corners of faces, lines and points in one group", whole.mostCorners, kGroupCornerBytes},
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
