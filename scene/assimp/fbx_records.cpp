#include "scene/assimp/fbx_records.h"

#include <algorithm>
#include <string>

#include "common/bytes.h"
#include "scene/count_budget.h"

namespace brix {

const char kLayerWithoutIndex[] = "a Layer record holds no index";

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::uint64_t LoadU64(const char* p) { return LoadU32LE(p) | std::uint64_t(LoadU32LE(p + 4)) << 32; }

// An id as assimp reads it from text: the leading digits.
std::uint64_t TextId(std::string_view token) {
  std::uint64_t id = 0;
  for (std::size_t i = 0; i < token.size() && IsDigit(token[i]); ++i) id = id * 10 + std::uint64_t(token[i] - '0');
  return id;
}

// Collects a record of Objects or Connections from its first values (ids
// and the connection's kind without quotes).
void AddRecord(std::string_view section, std::string_view key, const std::vector<std::string_view>& values,
               const std::vector<std::uint64_t>& ids, FbxRecords& out) {
  if (section == "Objects" && !ids.empty()) out.objects.push_back({ids[0], key == "Model"});
  if (section == "Connections" && key == "C" && ids.size() >= 2 && !values.empty() && values[0] != "OP" &&
      values[0] != "PP")
    out.links.push_back({ids[0], ids[1]});
}

}  // namespace

// Walks the node records of a binary FBX (7.5 and later: 64-bit offsets).
Outcome WalkBinaryFbx(std::string_view bytes, FbxRecords& out) {
  constexpr std::size_t kHeader = 27;
  if (bytes.size() < kHeader) return {};  // assimp refuses it on its own
  const std::uint32_t version = LoadU32LE(bytes.data() + 23);
  const bool wide = version >= 7500;
  const std::size_t word = wide ? 8 : 4;
  const std::size_t recordHead = 3 * word + 1;
  const long double budget = ReadingBudget(bytes.size());
  const auto load = [&](std::size_t at) -> std::uint64_t {
    return wide ? LoadU64(bytes.data() + at) : LoadU32LE(bytes.data() + at);
  };
  const Error broken = Error::Malformed("a node record of the binary FBX runs past its end");
  // The end and name of each open node; records follow one another up to
  // its end.
  std::vector<std::uint64_t> ends{bytes.size()};
  std::vector<std::string_view> names{std::string_view()};
  std::vector<std::string_view> strings;  // the record's string values
  std::vector<std::uint64_t> ids;         // and its ids
  std::size_t at = kHeader;
  while (!ends.empty()) {
    if (at == ends.back()) {
      ends.pop_back();
      names.pop_back();
      continue;
    }
    if (at + recordHead > ends.back()) return ends.size() == 1 ? Outcome() : Outcome(broken);  // the footer
    const std::uint64_t end = load(at), properties = load(at + word), listLength = load(at + 2 * word);
    const std::size_t nameLength = static_cast<unsigned char>(bytes[at + 3 * word]);
    if (end == 0) {  // the null record closing a list of records; the footer follows the top one
      if (ends.size() == 1) return {};
      at += recordHead;
      continue;
    }
    if (end <= at || end > ends.back()) return broken;
    std::size_t p = at + recordHead + nameLength;
    if (p > end || listLength > end - p) return broken;
    const std::string_view name = bytes.substr(at + recordHead, nameLength);
    if (name == "Layer" &&
        (properties == 0 || listLength == 0 || (bytes[p] != 'I' && bytes[p] != 'L' && bytes[p] != 'Y')))
      return Error::Malformed(kLayerWithoutIndex);
    ++out.records;
    ++out.tokens;
    strings.clear();
    ids.clear();
    const std::size_t listEnd = p + listLength;
    for (std::uint64_t k = 0; k < properties && p < listEnd; ++k) {
      const char type = bytes[p++];
      std::size_t size = 0;
      ++out.tokens;
      switch (type) {
        case 'Y': size = 2; break;
        case 'C': size = 1; break;
        case 'I':
        case 'F': size = 4; break;
        case 'D': size = 8; break;
        case 'L':
          size = 8;
          if (p + 8 <= listEnd && ids.size() < 2) ids.push_back(LoadU64(bytes.data() + p));
          break;
        case 'S':
        case 'R':
          if (p + 4 > listEnd) return broken;
          size = 4 + std::size_t(LoadU32LE(bytes.data() + p));
          if (type == 'S' && size <= listEnd - p && strings.empty()) strings.push_back(bytes.substr(p + 4, size - 4));
          break;
        case 'f':
        case 'd':
        case 'l':
        case 'i':
        case 'b':
        case 'c': {
          if (p + 12 > listEnd) return broken;
          const std::uint32_t count = LoadU32LE(bytes.data() + p);
          const std::uint32_t stored = LoadU32LE(bytes.data() + p + 8);
          const std::size_t element = type == 'b' || type == 'c' ? 1 : (type == 'f' || type == 'i') ? 4 : 8;
          out.arrayBytes += static_cast<long double>(count) * element;
          out.keptArrayBytes += static_cast<long double>(count) * (type == 'd' ? 4 : element);
          out.largestArrayBytes = std::max(out.largestArrayBytes, static_cast<long double>(count) * element);
          if (name == "PolygonVertexIndex") out.corners += count;
          // Past the budget the file is refused for its arrays whatever follows.
          if (out.arrayBytes > budget) return {};
          size = 12 + std::size_t(stored);
          break;
        }
        default: return Error::Malformed("a node record of the binary FBX holds a property of unknown type");
      }
      if (size > listEnd - p) return broken;
      p += size;
    }
    AddRecord(names.back(), name, strings, ids, out);
    // Nested records follow the property list, up to the node's end, between
    // two bracket tokens.
    if (end > listEnd) out.tokens += 2;
    ends.push_back(end);
    names.push_back(name);
    out.depth = std::max(out.depth, ends.size() - 1);
    if (out.depth > kMaxFbxRecordDepth) return {};
    at = listEnd;
  }
  return {};
}

// Walks the text as assimp's ASCII tokenizer and parser do: a key is a word
// followed by ':', its values follow up to the next key or bracket, a
// bracket opens or closes the last key's scope; commas and brackets are
// tokens too, ';' starts a comment up to the line's end, quotes hold a
// value, and the text ends at its first NUL byte.
Outcome WalkAsciiFbx(std::string_view text, FbxRecords& out) {
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::vector<std::string_view> scopes{std::string_view()};  // the key of each open scope
  std::string_view key;                                      // of the record being read
  std::vector<std::string_view> strings;
  std::vector<std::uint64_t> ids;
  bool inCorners = false;        // in a PolygonVertexIndex record or its scope
  std::size_t cornerScopes = 0;  // open scopes of PolygonVertexIndex records
  const auto endRecord = [&] {
    if (!key.empty()) AddRecord(scopes.back(), key, strings, ids, out);
    key = {};
    strings.clear();
    ids.clear();
  };
  const auto value = [&](std::string_view token, bool quoted) {
    ++out.tokens;
    if (inCorners || cornerScopes > 0) ++out.corners;
    // Only a record's first values name what it connects.
    if (quoted && strings.size() < 1) strings.push_back(token);
    else if (!quoted && ids.size() < 2) ids.push_back(TextId(token));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ';') {
      i = text.find_first_of("\r\n", i);
      if (i == std::string_view::npos) break;
      continue;
    }
    if (c == '"') {
      const std::size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) break;
      value(text.substr(i + 1, close - i - 1), true);
      i = close;
      continue;
    }
    if (c == ',') {
      ++out.tokens;
      continue;
    }
    if (c == '{') {
      ++out.tokens;
      const std::string_view opened = key;
      endRecord();
      scopes.push_back(opened);
      if (opened == "PolygonVertexIndex") ++cornerScopes;
      inCorners = false;
      out.depth = std::max(out.depth, scopes.size() - 1);
      if (out.depth > kMaxFbxRecordDepth) return {};
      continue;
    }
    if (c == '}') {
      ++out.tokens;
      endRecord();
      inCorners = false;
      if (scopes.size() > 1) {
        if (scopes.back() == "PolygonVertexIndex" && cornerScopes > 0) --cornerScopes;
        scopes.pop_back();
      }
      continue;
    }
    if (isSpace(c) || c == ':') continue;
    // A word: a key when ':' follows it, spaces and line ends between.
    std::size_t end = i;
    while (end < text.size() && !isSpace(text[end]) && text[end] != ',' && text[end] != ':' && text[end] != '{' &&
           text[end] != '}' && text[end] != ';' && text[end] != '"')
      ++end;
    std::size_t next = end;
    while (next < text.size() && isSpace(text[next])) ++next;
    const std::string_view word = text.substr(i, end - i);
    if (next < text.size() && text[next] == ':') {
      ++out.tokens;
      ++out.records;
      endRecord();
      key = word;
      inCorners = key == "PolygonVertexIndex";
      i = next;
      continue;
    }
    value(word, false);
    i = end - 1;
  }
  endRecord();
  return {};
}

}  // namespace brix
