#include "scene/gltf/gltf_meshopt.h"

#include <cstdint>
#include <limits>
#include <meshoptimizer.h>

#include "common/number_format.h"

namespace brix {
namespace {

constexpr const char* kNames[] = {"EXT_meshopt_compression", "KHR_meshopt_compression"};

// The extension object of a view or buffer, or null.
const tinygltf::Value* Extension(const tinygltf::ExtensionMap& extensions) {
  for (const char* name : kNames)
    if (auto found = extensions.find(name); found != extensions.end() && found->second.IsObject())
      return &found->second;
  return nullptr;
}

// A whole number in [0, limit] under key, or def when the key is absent.
bool Whole(const tinygltf::Value& object, const char* key, std::size_t def, std::size_t limit, std::size_t& out) {
  if (!object.Has(key)) {
    out = def;
    return def <= limit;
  }
  const tinygltf::Value& value = object.Get(key);
  if (!value.IsNumber()) return false;
  const double d = value.GetNumberAsDouble();
  if (!(d >= 0) || d > double(limit) || d != double(std::size_t(d))) return false;
  out = std::size_t(d);
  return true;
}

std::string Text(const tinygltf::Value& object, const char* key, const char* def) {
  if (!object.Has(key)) return def;
  const tinygltf::Value& value = object.Get(key);
  return value.IsString() ? value.Get<std::string>() : std::string();
}

}  // namespace

bool IsMeshoptView(const tinygltf::BufferView& view) { return Extension(view.extensions) != nullptr; }

Outcome DecodeMeshoptView(const tinygltf::Model& model, const GltfBufferBytes& buffers, int index,
                          DecodeAllowance& allowance, std::vector<unsigned char>& out) {
  const std::string self = "buffer view " + FormatInt(index);
  out.clear();
  if (index < 0 || std::size_t(index) >= model.bufferViews.size()) {
    return Error::Malformed(self + " does not exist");
  }
  const tinygltf::BufferView& view = model.bufferViews[std::size_t(index)];
  const tinygltf::Value* e = Extension(view.extensions);
  if (!e) {
    return Error::Malformed(self + " is not compressed");
  }
  constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
  std::size_t buffer = 0, offset = 0, length = 0, stride = 0, count = 0;
  if (!Whole(*e, "buffer", kAny, buffers.size() ? buffers.size() - 1 : 0, buffer) || buffer >= buffers.size() ||
      !Whole(*e, "byteOffset", 0, kAny, offset) || !Whole(*e, "byteLength", kAny, kAny - 1, length) ||
      !Whole(*e, "byteStride", kAny, 256, stride) || !Whole(*e, "count", kAny, kAny - 1, count)) {
    return Error::Malformed(self + " has a meshopt stream that is not described");
  }
  const std::span<const unsigned char> data = buffers[buffer];
  if (offset > data.size() || length > data.size() - offset) {
    return Error::Malformed(self + " has a meshopt stream that reaches past its buffer");
  }
  const std::string mode = Text(*e, "mode", "");
  const std::string filter = Text(*e, "filter", "NONE");
  bool sound = false;
  if (mode == "ATTRIBUTES") {
    sound = stride > 0 && stride % 4 == 0 &&
            (filter == "NONE" || (filter == "OCTAHEDRAL" && (stride == 4 || stride == 8)) ||
             (filter == "QUATERNION" && stride == 8) || filter == "EXPONENTIAL");
  } else if (mode == "TRIANGLES" || mode == "INDICES") {
    sound = (stride == 2 || stride == 4) && filter == "NONE" && (mode == "INDICES" || count % 3 == 0);
  }
  if (!sound) {
    return Error::Malformed(self + " has a meshopt mode, filter or stride that cannot be decoded");
  }
  // The decoded size is known before anything is decoded; what is
  // allocated is the whole view, whatever of it the stream fills.
  if (count > view.byteLength / stride) {
    return Error::Malformed(self + " decodes to more bytes than the view holds");
  }
  if (!allowance.Take(view.byteLength, 1)) {
    return Error::Malformed(self + " decodes to more bytes than the scene's files allow");
  }
  out.assign(view.byteLength, 0);
  const unsigned char* stream = data.data() + offset;
  int result = 0;
  if (mode == "ATTRIBUTES") {
    result = meshopt_decodeVertexBuffer(out.data(), count, stride, stream, length);
    if (result == 0 && filter == "OCTAHEDRAL") meshopt_decodeFilterOct(out.data(), count, stride);
    if (result == 0 && filter == "QUATERNION") meshopt_decodeFilterQuat(out.data(), count, stride);
    if (result == 0 && filter == "EXPONENTIAL") meshopt_decodeFilterExp(out.data(), count, stride);
  } else if (mode == "TRIANGLES") {
    result = meshopt_decodeIndexBuffer(out.data(), count, stride, stream, length);
  } else {
    result = meshopt_decodeIndexSequence(out.data(), count, stride, stream, length);
  }
  if (result != 0) {
    out.clear();
    return Error::Malformed(self + " has a meshopt stream that cannot be decoded");
  }
  return {};
}

}  // namespace brix
