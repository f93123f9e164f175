#include "scene/gltf/gltf_draco.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <draco/compression/decode.h>
#include <limits>
#include <memory>
#include <type_traits>

#include "common/bytes.h"
#include "common/number_format.h"

namespace brix {
namespace {

constexpr const char* kName = "KHR_draco_mesh_compression";

// Reads the fields of a Draco stream that come before its connectivity,
// each checked against the stream's end.
class StreamPeek {
public:
  StreamPeek(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

  bool U8(std::uint32_t& out) {
    if (at_ >= size_) return false;
    out = data_[at_++];
    return true;
  }
  bool U16(std::uint32_t& out) {
    if (size_ - at_ < 2) return false;
    out = LoadU16LE(data_ + at_);
    at_ += 2;
    return true;
  }
  bool U32(std::uint32_t& out) {
    if (size_ - at_ < 4) return false;
    out = LoadU32LE(data_ + at_);
    at_ += 4;
    return true;
  }
  bool Varint(std::uint32_t& out) {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      std::uint32_t byte;
      if (!U8(byte)) return false;
      value |= std::uint64_t(byte & 0x7F) << shift;
      if (!(byte & 0x80)) {
        if (value > std::numeric_limits<std::uint32_t>::max()) return false;
        out = std::uint32_t(value);
        return true;
      }
    }
    return false;
  }
  bool Skip(std::size_t n) {
    if (n > size_ - at_) return false;
    at_ += n;
    return true;
  }
  // A metadata name: its length in one byte, then its bytes.
  bool SkipName() {
    std::uint32_t n;
    return U8(n) && Skip(n);
  }
  // A metadata element with its entries and its nested elements.
  bool SkipMetadata() {
    std::size_t pending = 1;
    bool named = false;  // the first element has no name
    while (pending > 0) {
      --pending;
      if (named && !SkipName()) return false;
      named = true;
      std::uint32_t entries, size, nested;
      if (!Varint(entries)) return false;
      for (std::uint32_t i = 0; i < entries; ++i)
        if (!SkipName() || !Varint(size) || !Skip(size)) return false;
      if (!Varint(nested) || nested > size_ - at_) return false;
      pending += nested;
    }
    return true;
  }

private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct StreamCounts {
  std::uint32_t faces = 0;
  std::uint32_t points = 0;
  bool pointsKnown = false;  // only sequential streams declare them up front
};

// The counts of a Draco mesh stream, read from its header before any of it
// is decoded.
bool PeekCounts(const unsigned char* data, std::size_t size, StreamCounts& counts) {
  StreamPeek in(data, size);
  if (size < 5 || std::memcmp(data, "DRACO", 5) != 0 || !in.Skip(5)) return false;
  std::uint32_t major, minor, type, method, flags;
  if (!in.U8(major) || !in.U8(minor) || !in.U8(type) || !in.U8(method) || !in.U16(flags)) return false;
  if (type != 1 || major < 1 || major > 2 || (major == 2 && minor > 2)) return false;
  const std::uint32_t version = major * 256 + minor;
  auto count = [&](std::uint32_t& out) { return version < 0x200 ? in.U32(out) : in.Varint(out); };
  if (version >= 0x103 && (flags & 0x8000)) {
    std::uint32_t attributes, id;
    if (!in.Varint(attributes)) return false;
    for (std::uint32_t i = 0; i < attributes; ++i)
      if (!in.Varint(id) || !in.SkipMetadata()) return false;
    if (!in.SkipMetadata()) return false;
  }
  if (method == 0) {  // sequential
    if (version < 0x202 ? !in.U32(counts.faces) || !in.U32(counts.points)
                        : !in.Varint(counts.faces) || !in.Varint(counts.points))
      return false;
    counts.pointsKnown = true;
    return true;
  }
  if (method == 1) {  // edgebreaker
    std::uint32_t traversal, newVertices, encodedVertices;
    if (!in.U8(traversal)) return false;
    if (version < 0x202 && !count(newVertices)) return false;
    return count(encodedVertices) && count(counts.faces);
  }
  return false;
}

const tinygltf::Value* Extension(const tinygltf::Primitive& primitive) {
  auto found = primitive.extensions.find(kName);
  return found != primitive.extensions.end() && found->second.IsObject() ? &found->second : nullptr;
}

// The accessor's count, or false when there is none.
bool AccessorCount(const tinygltf::Model& model, int index, std::size_t& count) {
  if (index < 0 || std::size_t(index) >= model.accessors.size()) return false;
  count = model.accessors[std::size_t(index)].count;
  return true;
}

// The Draco attribute that the extension maps name to, as components per
// vertex, normalised as glTF does it.
bool ReadAttribute(const draco::Mesh& mesh, const tinygltf::Value& map, const std::string& name, int components,
                   std::vector<double>& out) {
  if (!map.Has(name) || !map.Get(name).IsNumber()) return false;
  const double id = map.Get(name).GetNumberAsDouble();
  if (!(id >= 0) || id > double(std::numeric_limits<std::uint32_t>::max()) || id != double(std::uint32_t(id)))
    return false;
  const draco::PointAttribute* attribute = mesh.GetAttributeByUniqueId(std::uint32_t(id));
  if (!attribute || attribute->num_components() != components) return false;
  const draco::DataType type = attribute->data_type();
  const bool signedInteger = type == draco::DT_INT8 || type == draco::DT_INT16 || type == draco::DT_INT32;
  const std::size_t points = mesh.num_points();
  out.assign(points * std::size_t(components), 0.0);
  std::array<double, 4> value{};
  for (std::size_t i = 0; i < points; ++i) {
    const draco::AttributeValueIndex at = attribute->mapped_index(draco::PointIndex(std::uint32_t(i)));
    if (at.value() >= attribute->size() ||
        !attribute->ConvertValue<double>(at, static_cast<std::int8_t>(components), value.data()))
      return false;
    for (int c = 0; c < components; ++c) {
      const double v = value[std::size_t(c)];
      out[i * std::size_t(components) + std::size_t(c)] =
          attribute->normalized() && signedInteger ? std::max(v, -1.0) : v;
    }
  }
  return true;
}

}  // namespace

bool HasDraco(const tinygltf::Primitive& primitive) { return Extension(primitive) != nullptr; }

bool DecodeDracoPrimitive(const tinygltf::Model& model, const GltfBufferBytes& buffers,
                          const tinygltf::Primitive& primitive, const std::string& texCoordName, std::size_t budget,
                          DracoPrimitive& out, std::string& why) {
  out = DracoPrimitive{};
  const tinygltf::Value* e = Extension(primitive);
  if (!e || !e->Has("bufferView") || !e->Get("bufferView").IsNumber() || !e->Has("attributes") ||
      !e->Get("attributes").IsObject()) {
    why = "its Draco compression is not described";
    return false;
  }
  const double viewNumber = e->Get("bufferView").GetNumberAsDouble();
  if (!(viewNumber >= 0) || viewNumber >= double(model.bufferViews.size())) {
    why = "its Draco buffer view does not exist";
    return false;
  }
  const tinygltf::BufferView& view = model.bufferViews[std::size_t(viewNumber)];
  if (view.buffer < 0 || std::size_t(view.buffer) >= buffers.size()) {
    why = "its Draco buffer view reaches past its buffer";
    return false;
  }
  const std::span<const unsigned char> buffer = buffers[std::size_t(view.buffer)];
  if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
    why = "its Draco buffer view reaches past its buffer";
    return false;
  }
  const unsigned char* data = buffer.data() + view.byteOffset;

  // The accessors say what the stream decodes to; the stream must say the
  // same before it is decoded.
  std::size_t vertices = 0, corners = 0;
  auto position = primitive.attributes.find("POSITION");
  if (position == primitive.attributes.end() || !AccessorCount(model, position->second, vertices) ||
      !AccessorCount(model, primitive.indices, corners) || corners % 3 != 0) {
    why = "its Draco compression has no position or index accessor";
    return false;
  }
  const std::size_t uvComponents = texCoordName.empty() ? 0 : 2;
  // Positions and texture coordinates as doubles, indexes as 32 bits.
  const std::size_t perVertex = (3 + uvComponents) * sizeof(double);
  if (vertices > budget / perVertex || corners > (budget - vertices * perVertex) / sizeof(std::uint32_t)) {
    why = "its Draco stream decodes to more than the scene's files allow";
    return false;
  }
  StreamCounts counts;
  if (!PeekCounts(data, view.byteLength, counts)) {
    why = "its Draco stream is no mesh that can be decoded";
    return false;
  }
  if (std::size_t(counts.faces) * 3 != corners || (counts.pointsKnown && counts.points != vertices)) {
    why = "its Draco stream does not hold the accessors' counts";
    return false;
  }

  draco::DecoderBuffer stream;
  stream.Init(reinterpret_cast<const char*>(data), view.byteLength);
  draco::Decoder decoder;
  auto decoded = decoder.DecodeMeshFromBuffer(&stream);
  if (!decoded.ok() || !decoded.value()) {
    why = "its Draco stream cannot be decoded";
    return false;
  }
  const draco::Mesh& mesh = *decoded.value();
  if (mesh.num_points() != vertices || std::size_t(mesh.num_faces()) * 3 != corners) {
    why = "its Draco stream does not hold the accessors' counts";
    return false;
  }
  const tinygltf::Value& map = e->Get("attributes");
  if (!ReadAttribute(mesh, map, "POSITION", 3, out.positions)) {
    why = "its Draco stream has no positions";
    return false;
  }
  if (uvComponents && !ReadAttribute(mesh, map, texCoordName, 2, out.texCoords)) {
    why = "its Draco stream has no texture coordinates " + texCoordName;
    return false;
  }
  out.indexes.reserve(corners);
  for (draco::FaceIndex f(0); f < mesh.num_faces(); ++f)
    for (const draco::PointIndex& k : mesh.face(f)) {
      if (k.value() >= vertices) {
        why = "its Draco stream uses vertex " + FormatInt(std::int64_t(k.value())) + " of " +
              FormatInt(std::int64_t(vertices));
        return false;
      }
      out.indexes.push_back(k.value());
    }
  return true;
}

}  // namespace brix
