#include "scene/gltf/gltf_counts.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

#include "scene/count_budget.h"

namespace brix {
namespace {

using Json = nlohmann::json;

// What is counted, with the bytes each one costs through tinygltf's model,
// the JSON trees made of the document and the scene decoded from the model,
// as measured for the smallest object of its kind, beyond what its values
// and members cost as such.
enum Kind : int {
  kAccessors,
  kAnimations,
  kBufferViews,
  kBuffers,
  kCameras,
  kImages,
  kMaterials,
  kMeshes,
  kNodes,
  kSamplers,
  kScenes,
  kSkins,
  kTextures,
  kPrimitives,
  kChannels,
  kAnimationSamplers,
  kValues,
  kMembers,
  kKeptValues,
  kKeptMembers,
  kKindCount
};

struct KindCost {
  const char* member;  // the top-level array, for a collection
  const char* what;
  std::size_t bytes;
};

constexpr KindCost kCosts[kKindCount] = {
    {"accessors", "accessors", 600},
    {"animations", "animations", 600},
    {"bufferViews", "buffer views", 550},
    {"buffers", "buffers", 800},
    {"cameras", "cameras", 1300},
    {"images", "images", 800},
    {"materials", "materials", 3000},
    {"meshes", "meshes", 600},
    {"nodes", "nodes", 900},
    {"samplers", "samplers", 550},
    {"scenes", "scenes", 550},
    {"skins", "skins", 600},
    {"textures", "textures", 550},
    {nullptr, "mesh primitives", 600},
    {nullptr, "animation channels", 250},
    {nullptr, "animation samplers", 600},
    // Any value and object member: one node of each JSON tree.
    {nullptr, "JSON values", 48},
    {nullptr, "JSON object members", 120},
    // Below "extras" and "extensions", which tinygltf keeps as its own
    // values besides.
    {nullptr, "values in extras or extensions", 240},
    {nullptr, "object members in extras or extensions", 240},
};

// Where a value stands: the innermost array or object around it.
struct Frame {
  bool array = false;
  bool kept = false;         // below "extras" or "extensions"
  int elements = -1;         // for an array: the kind its elements are counted as
  int meshOrAnimation = -1;  // for an element of meshes or animations: that kind
  std::string_view key;      // for an object: its current member's name, if one Brix looks for
};

class Counter {
public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  std::uint64_t counts[kKindCount] = {};

  bool null() { return Value(); }
  bool boolean(bool) { return Value(); }
  bool number_integer(number_integer_t) { return Value(); }
  bool number_unsigned(number_unsigned_t) { return Value(); }
  bool number_float(number_float_t, const string_t&) { return Value(); }
  bool string(string_t&) { return Value(); }
  bool binary(binary_t&) { return Value(); }
  bool start_object(std::size_t) { return Open(false); }
  bool start_array(std::size_t) { return Open(true); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  bool key(string_t& name) {
    Frame& object = frames_.back();
    ++counts[object.kept ? kKeptMembers : kMembers];
    object.key = Watched(name);
    return true;
  }

private:
  // The names that decide how a value is counted, as views of constants.
  static std::string_view Watched(const std::string& name) {
    static constexpr std::string_view kNames[] = {"extras", "extensions", "primitives", "channels", "samplers"};
    for (std::string_view watched : kNames)
      if (name == watched) return watched;
    if (const int kind = Collection(name); kind >= 0) return kCosts[kind].member;
    return {};
  }

  static int Collection(std::string_view name) {
    for (int kind = 0; kind <= kTextures; ++kind)
      if (name == kCosts[kind].member) return kind;
    return -1;
  }

  // Counts a value starting here; the frame it opens, if it is an array or
  // an object.
  Frame Start(bool array) {
    Frame frame;
    frame.array = array;
    if (frames_.empty()) return frame;
    const Frame& parent = frames_.back();
    frame.kept = parent.kept || (!parent.array && (parent.key == "extras" || parent.key == "extensions"));
    ++counts[frame.kept ? kKeptValues : kValues];
    if (parent.array) {
      if (parent.elements >= 0) ++counts[parent.elements];
      if (frames_.size() == 2 && (parent.elements == kMeshes || parent.elements == kAnimations))
        frame.meshOrAnimation = parent.elements;
    } else if (array && !frame.kept) {
      if (frames_.size() == 1) frame.elements = Collection(parent.key);
      else if (parent.meshOrAnimation == kMeshes && parent.key == "primitives") frame.elements = kPrimitives;
      else if (parent.meshOrAnimation == kAnimations && parent.key == "channels") frame.elements = kChannels;
      else if (parent.meshOrAnimation == kAnimations && parent.key == "samplers") frame.elements = kAnimationSamplers;
    }
    return frame;
  }

  bool Value() {
    Start(false);
    return true;
  }
  bool Open(bool array) {
    frames_.push_back(Start(array));
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }

  std::vector<Frame> frames_;
};

}  // namespace

Outcome CheckGltfCounts(std::string_view json, std::size_t inputBytes, long double* cost) {
  Counter counter;
  try {
    Json::sax_parse(json.begin(), json.end(), &counter);
  } catch (const Json::exception&) {
    // Left to the document's checks, which say where it is malformed.
  }
  CountedCost items[kKindCount];
  for (int kind = 0; kind < kKindCount; ++kind)
    items[kind] = {kCosts[kind].what, counter.counts[kind], kCosts[kind].bytes};
  if (cost) *cost = TotalCost(items, kKindCount);
  return CheckCounts(items, kKindCount, ReadingBudget(inputBytes));
}

}  // namespace brix
