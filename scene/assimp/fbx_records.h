// What assimp's FBX reader builds from a file, counted by walking its
// records the way assimp's tokenizers and parser do (the ASCII text and
// the binary node records), without building any of it: the tokens and
// records, how deep records nest, the polygon corners, the Model objects
// and the object-object connections that place them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace brix {

struct FbxRecords {
  std::uint64_t tokens = 0;    // ASCII tokens, or binary properties with the records' names and brackets
  std::uint64_t records = 0;   // elements of assimp's parse tree
  std::size_t depth = 0;       // of nested record lists; at most kMaxFbxRecordDepth + 1
  std::uint64_t corners = 0;   // the values of PolygonVertexIndex records
  long double arrayBytes = 0;  // binary arrays as inflated
  // What assimp keeps of them once parsed (doubles as floats), and the
  // largest inflated, which it holds while it parses that one.
  long double keptArrayBytes = 0, largestArrayBytes = 0;
  struct Object {
    std::uint64_t id;
    bool model;  // a "Model" record
  };
  std::vector<Object> objects;  // the records of Objects, in file order
  struct Link {
    std::uint64_t child, parent;
  };
  std::vector<Link> links;  // object-object connections ("C" records neither "OP" nor "PP")
};

// Nesting past this depth stops the walk: assimp's parser recurses for
// each level, and deeper files would take it near the end of a stack.
constexpr std::size_t kMaxFbxRecordDepth = 256;

// Fails for a binary node record that runs past its parent or the file, or
// holds a property of unknown type, or a "Layer" record without its index.
Outcome WalkBinaryFbx(std::string_view bytes, FbxRecords& out);
Outcome WalkAsciiFbx(std::string_view text, FbxRecords& out);

// The reason for a "Layer" record without its index, which assimp reads
// without a check.
extern const char kLayerWithoutIndex[];

}  // namespace brix
