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

// The statements of OBJ text counted, so that parts of a text can be counted
// apart and added up in text order (each part starting at a line's start).
struct ObjStatementCounts {
  // The statements of one group: since the last "g" or "o".
  struct Run {
    std::uint64_t faces = 0, corners = 0;  // corners of faces, lines and points
    bool opened = false;                   // it holds a face, line or point
  };
  std::uint64_t vertices = 0, texVertices = 0, normals = 0, faces = 0, corners = 0, indices = 0, switches = 0;
  std::uint64_t groups = 0;                      // groups ended within the text that hold a face, line or point
  std::uint64_t mostFaces = 0, mostCorners = 0;  // of the groups ended within the text
  bool grouped = false;                          // the text holds a "g" or "o"
  Run head;                                      // before its first "g" or "o" (all of it when none)
  Run tail;                                      // after its last "g" or "o"
};

// The counts of one part of a text.
ObjStatementCounts CountObjStatements(std::string_view text);
// whole followed by part, as if counted together.
void AddObjStatementCounts(ObjStatementCounts& whole, const ObjStatementCounts& part);

// The memory left for one OBJ scene's reading.
class ObjMemoryBudget {
public:
  // Empty when the OBJ text, read from a file of inputBytes bytes, fits in
  // the budget of its size, else the reason it cannot be read.
  std::string TakeScene(std::string_view text, std::size_t inputBytes);
  // The same for the counts of the whole text, added up from its parts.
  std::string TakeScene(const ObjStatementCounts& counts, std::size_t inputBytes);
  // The same for a material library the scene names, with the materials of
  // the libraries taken before it: each library's bytes add to the budget.
  std::string TakeLibrary(std::string_view bytes);

private:
  long double left_ = 0;
  std::uint64_t materials_ = 0;
};

}  // namespace brix
