// The values of a Collada file that assimp's Collada reader takes as
// counts and indexes without checking them against what they count or
// index, collected while the file is scanned and checked before assimp
// reads it: accessors and the arrays they read, primitives and their index
// lists, skins and their weights, and the sources of controllers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/result.h"

namespace brix {

class ColladaValues {
public:
  static constexpr std::size_t kNone = SIZE_MAX;

  // A float_array, Name_array or IDREF_array of a <source>.
  void Array(std::size_t at, std::string_view kind, std::string id, std::uint64_t count);
  // The <accessor> of a <source> (id owner) reading the array of id array.
  std::size_t Accessor(std::size_t at, std::string owner, std::string array, std::int64_t count, std::uint64_t offset,
                       std::uint64_t stride);
  void Param(std::size_t accessor) { ++accessors_[accessor].params; }

  // A primitive element (<triangles>, <polygons>, ...) and its index lists.
  std::size_t Primitive(std::size_t at, std::string_view kind, std::uint64_t count);
  // A <p> list of the primitive, of indexes for offsets inputs.
  void PrimitiveList(std::size_t primitive, std::uint64_t offsets);
  void PrimitiveCounts(std::size_t primitive, std::uint64_t sum) { primitives_[primitive].vcountSum += sum; }

  // The source of a geometry's positions (the first geometry of an id is
  // kept).
  void GeometryPositions(const std::string& geometry, std::string source);

  // An <effect>, a <newparam> of its common profile, and what the
  // parameter refers to (another parameter, or an image).
  void Effect() { effects_.emplace_back(); }
  void EffectParam(std::string sid);
  void EffectReference(std::string name);

  // A <controller> with an id, and the source its <skin> or <morph> names.
  void Controller(std::string id);
  void ControllerSource(std::string id);
  // The <joints> and <vertex_weights> of the controller being read.
  void JointInput(std::string_view semantic, std::string source);
  void Weights(std::size_t at, std::int64_t count);
  void WeightInput(std::string_view semantic, std::string source);
  void WeightCount(std::uint64_t count);  // each number of <vcount>, in order
  void WeightIndex(std::uint64_t index);  // each number of <v>, in order

  Outcome Check(std::size_t textBytes) const;

private:
  struct AccessorValues {
    std::size_t at;
    std::string array;
    std::int64_t count;
    std::uint64_t offset, stride, params = 0;
  };
  struct PrimitiveValues {
    std::size_t at;
    std::string_view kind;
    std::uint64_t count, lists = 0, vcountSum = 0;
    std::uint64_t reserved = 0;  // indexes reserved for a list
  };
  struct Skin {
    std::string source, jointNames, bindMatrices, weightJoints, weightValues;
    std::size_t at = kNone;  // of its <vertex_weights>
    std::int64_t vertices = 0;
    std::uint64_t counted = 0, weights = 0;  // <vcount> numbers read and their sum
    std::uint64_t indexes = 0;               // <v> numbers read, up to twice weights
    std::uint64_t maxJoint = 0, maxWeight = 0;
  };

  Outcome CheckAccessors() const;
  Outcome CheckSkins(std::size_t textBytes) const;
  Outcome CheckControllerSources() const;
  Outcome CheckEffectParams() const;

  struct Counted {
    std::size_t at = kNone;
    std::string_view kind;
    std::uint64_t count = 0;
  };
  Counted largestArray_;                                   // assimp reserves its count before it reads it
  std::unordered_map<std::string, std::uint64_t> arrays_;  // the last of equal ids
  std::vector<AccessorValues> accessors_;
  std::unordered_map<std::string, std::size_t> accessorOf_;  // by the id of its source
  std::vector<PrimitiveValues> primitives_;
  std::vector<Skin> skins_;                                   // one for each controller
  std::unordered_map<std::string, std::size_t> controllers_;  // the last of equal ids
  // Each effect's parameters and the names they refer to.
  std::vector<std::unordered_map<std::string, std::vector<std::string>>> effects_;
  std::string param_;                                       // the sid of the parameter being read
  std::unordered_map<std::string, std::string> positions_;  // the source of each geometry's positions
};

}  // namespace brix
