// Binary FBX 7.4 files for tests: node records with their properties, and
// records nested deeper than a recursion would write them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brix::test {

inline std::string FbxU32(std::uint32_t v) {
  std::string b(4, '\0');
  for (int k = 0; k < 4; ++k) b[std::size_t(k)] = char((v >> (8 * k)) & 0xFF);
  return b;
}

// Properties as stored: a type byte and its bytes.
inline std::string FbxLong(std::int64_t v) {
  return "L" + FbxU32(std::uint32_t(std::uint64_t(v))) + FbxU32(std::uint32_t(std::uint64_t(v) >> 32));
}
inline std::string FbxString(const std::string& s) { return "S" + FbxU32(std::uint32_t(s.size())) + s; }
// An array of count elements of type ('i', 'd', ...) whose stored bytes
// (deflated when encoding is 1) are stored.
inline std::string FbxArray(char type, std::uint32_t count, std::uint32_t encoding, const std::string& stored) {
  return std::string(1, type) + FbxU32(count) + FbxU32(encoding) + FbxU32(std::uint32_t(stored.size())) + stored;
}

struct FbxNode {
  std::string name;
  std::string properties;   // as stored, one after another
  std::uint32_t count = 0;  // of properties
  std::vector<FbxNode> children;
};

inline const std::string kFbxBinaryHead = std::string("Kaydara FBX Binary  \0\x1a\0", 23) + FbxU32(7400);
inline const std::string kFbxNullRecord(13, '\0');

inline void AppendFbxNode(std::string& out, const FbxNode& node) {
  const std::size_t at = out.size();
  out += FbxU32(0) + FbxU32(node.count) + FbxU32(std::uint32_t(node.properties.size())) + char(node.name.size()) +
         node.name + node.properties;
  for (const FbxNode& child : node.children) AppendFbxNode(out, child);
  if (!node.children.empty()) out += kFbxNullRecord;
  const std::string end = FbxU32(std::uint32_t(out.size()));
  out.replace(at, 4, end);
}

// The file of these top records, closed by the null record and a footer.
inline std::string BinaryFbx(const std::vector<FbxNode>& top) {
  std::string out = kFbxBinaryHead;
  for (const FbxNode& node : top) AppendFbxNode(out, node);
  return out + kFbxNullRecord + std::string(160, '\0');
}

// Records "A" nested depth deep, each holding only the next.
inline std::string BinaryFbxNested(std::size_t depth) {
  std::string out = kFbxBinaryHead;
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < depth; ++i) {
    starts.push_back(out.size());
    out += FbxU32(0) + FbxU32(0) + FbxU32(0) + char(1) + "A";
  }
  for (std::size_t i = depth; i-- > 0;) {
    if (i + 1 < depth) out += kFbxNullRecord;
    out.replace(starts[i], 4, FbxU32(std::uint32_t(out.size())));
  }
  return out + kFbxNullRecord + std::string(160, '\0');
}

}  // namespace brix::test
