// The statements of OBJ text as the OBJ reader reads them, without building
// anything: lines, numbers, face corners and names, each read in place from
// the text with no allocation per line. The rules are tinyobjloader's, which
// Brix read OBJ files with before and whose reading it keeps byte for byte:
// a line ends at "\n", "\r" or "\r\n"; blanks are " " and "\t"; an index is
// read as atoi reads it, 1-based, or relative to the vertices read so far
// when negative; a number that cannot be read is the statement's default.
// One rule is Blender's instead: an index left empty after its "/" is none,
// where tinyobjloader took the next corner's number for it.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace brix::obj {

// Calls visit(line, begin, next) for each line of text[begin, end) (begin is
// a line's start), line being its text without the end, begin where it
// starts and next where the line after it starts. visit returns false to
// stop.
template <typename Visit>
void ForEachLine(std::string_view text, std::size_t begin, std::size_t end, Visit visit) {
  const char* base = text.data();
  // Most files hold no "\r" at all, or only before "\n": then a line ends
  // at "\n" alone, found once per line.
  const bool anyCr = std::memchr(base + begin, '\r', end - begin) != nullptr;
  std::size_t at = begin;
  while (at < end) {
    const char* p = base + at;
    const auto* nl = static_cast<const char*>(std::memchr(p, '\n', end - at));
    std::size_t length = nl ? std::size_t(nl - p) : end - at;
    std::size_t next = nl ? at + length + 1 : end;
    if (anyCr)
      if (const auto* cr = static_cast<const char*>(std::memchr(p, '\r', length))) {
        length = std::size_t(cr - p);
        next = at + length + 1;
        if (next < end && base[next] == '\n') ++next;
      }
    if (!visit(std::string_view(p, length), at, next)) return;
    at = next;
  }
}

// What a line holds, by its first word.
enum class Statement {
  None,
  Vertex,
  TexVertex,
  Normal,
  Weights,
  Line,
  Point,
  Face,
  UseMaterial,
  Library,
  Group,
  Object
};

// The line with its leading blanks left out, and its statement; None for a
// blank line, a comment and every statement the reader passes over.
Statement StatementOf(std::string_view& line);

// A number as the reader reads one from a statement's words: the word at
// *at (blanks before it passed over) read, or fallback when it is no
// number; *at moves past the word.
double ReadReal(const char** at, const char* end, double fallback);

// Which index of a corner of a face, line or point statement cannot be
// read (it is 0 or no number), and where the corner starts.
struct CornersRead {
  enum class Fault { None, Vertex, TexVertex, Normal };
  Fault fault = Fault::None;
  const char* corner = nullptr;
  explicit operator bool() const { return fault == Fault::None; }
};

// The corners of a face, line or point statement's words (after its first
// word and the blank after it), each as a position and a texture vertex
// index (0-based, -1 for none), read against the counts of positions and
// texture vertices read before its line; visit(position, texVertex) for
// each. A corner is "v", "v/vt", "v/vt/vn" or "v//vn"; an index left empty
// before the corner's end ("v/", "v//", "v/vt/") is none, as Blender reads
// it. Fails at the first corner that cannot be read, which makes the whole
// file unreadable.
template <typename Visit>
CornersRead ReadCorners(const char* at, const char* end, bool faceBlanks, long long positions,
                        long long texVertices, Visit visit);

// What is wrong with the corner a failed ReadCorners names, the line
// ending at end: "the corner '0/1' names no vertex" (or "no texture
// vertex", "no normal").
std::string CornerFaultText(const CornersRead& read, const char* end);

// Empty for a "vw" statement's words that are sound, else what is wrong
// with them (a negative joint), which makes the whole file unreadable.
std::string WeightsFault(std::string_view words);

// The name a "g" statement gives (its words after the first, joined by one
// blank), or an "o" statement (the rest of its line after "o" and a blank).
std::string GroupStatementName(std::string_view line);
std::string ObjectStatementName(std::string_view line);

// The material a "usemtl" statement names.
std::string_view UsedMaterialName(std::string_view line);

// The file names of an "mtllib" statement: split at " ", where "\" makes
// the next character part of a name; the last part is kept even when empty.
std::vector<std::string> LibraryNames(std::string_view line);

// --- implementation of the template above ---

namespace detail {
inline bool IsDigit(char c) { return static_cast<unsigned>(c - '0') < 10u; }
// As atoi: blanks of isspace passed over, a sign, digits; a value beyond
// long clamped to it, then taken modulo 2^32 as the int it is stored in.
// next moves past the digits where they are all it read (up to nine
// digits, no sign or blank before them), else stays where it is.
int ReadIndex(const char*& next, const char* end);
// The end of an index: the next "/", " ", "\t" or "\r".
inline const char* IndexEnd(const char* at, const char* end) {
  while (at < end && *at != '/' && *at != ' ' && *at != '\t' && *at != '\r') ++at;
  return at;
}
// True where an index after a "/" is left empty: the corner ends there.
inline bool IndexEmpty(const char* at, const char* end) {
  return at == end || *at == ' ' || *at == '\t' || *at == '\r';
}
// A 1-based or relative index made 0-based; false for 0.
inline bool FixIndex(int index, long long count, long long& out) {
  if (index == 0) return false;
  out = index > 0 ? index - 1 : count + index;
  return true;
}
// Reads the normal index at at, if one is given; false when it is 0 or no
// number.
inline bool SkipNormal(const char*& at, const char* end) {
  if (IndexEmpty(at, end)) return true;
  long long normal = -1;
  if (!FixIndex(ReadIndex(at, end), 0, normal)) return false;
  at = IndexEnd(at, end);
  return true;
}
}  // namespace detail

template <typename Visit>
CornersRead ReadCorners(const char* at, const char* end, bool faceBlanks, long long positions,
                        long long texVertices, Visit visit) {
  using namespace detail;
  using Fault = CornersRead::Fault;
  if (faceBlanks)
    while (at < end && (*at == ' ' || *at == '\t')) ++at;
  while (at < end) {
    const char* corner = at;
    long long position = -1, texVertex = -1;
    if (!FixIndex(ReadIndex(at, end), positions, position)) return {Fault::Vertex, corner};
    at = IndexEnd(at, end);
    if (at < end && *at == '/') {
      ++at;
      if (at < end && *at == '/') {
        ++at;
        if (!SkipNormal(at, end)) return {Fault::Normal, corner};
      } else if (!IndexEmpty(at, end)) {
        if (!FixIndex(ReadIndex(at, end), texVertices, texVertex)) return {Fault::TexVertex, corner};
        at = IndexEnd(at, end);
        if (at < end && *at == '/') {
          ++at;
          if (!SkipNormal(at, end)) return {Fault::Normal, corner};
        }
      }
    }
    visit(position, texVertex);
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r')) ++at;
  }
  return {};
}

}  // namespace brix::obj
