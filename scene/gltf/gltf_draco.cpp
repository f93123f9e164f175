#include "scene/gltf/gltf_draco.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <draco/compression/mesh/mesh_edgebreaker_decoder.h>
#include <draco/compression/mesh/mesh_sequential_decoder.h>
#include <draco/core/draco_types.h>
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
  std::uint32_t vertices = 0;  // edgebreaker: the vertices its connectivity declares
  bool edgebreaker = false;
};

// What Draco allocates to decode a mesh, as measured on the streams of
// gltf-pipeline's and Draco's own defaults (edgebreaker at every speed,
// sequential), with a margin: its connectivity per triangle, and per point
// each component of each attribute it declares (its value, the portable
// integer form, the prediction's buffers) beside the value's own bytes,
// and each attribute's own records.
constexpr std::size_t kFaceBytes = 40;
constexpr std::size_t kComponentBytes = 24;
constexpr std::size_t kAttributeBytes = 512;

// The bytes of a Draco stream that declare its attributes, read where
// Draco is about to read them (after the connectivity, so that the point
// count is known) and priced before it allocates anything for them.
class AttributePeek {
public:
  AttributePeek(const draco::DecoderBuffer& buffer, std::uint16_t version, bool edgebreaker)
      : in_(reinterpret_cast<const unsigned char*>(buffer.data_head()), std::size_t(buffer.remaining_size())),
        version_(version),
        edgebreaker_(edgebreaker) {}

  // What the declared attributes cost for points points; false when the
  // declarations cannot be read.
  bool Cost(std::size_t points, long double& cost) {
    cost = 0;
    std::uint32_t decoders;
    if (!in_.U8(decoders)) return false;
    // An edgebreaker stream names each decoder's data, kind and traversal.
    if (edgebreaker_ && !in_.Skip(std::size_t(decoders) * (version_ >= 0x102 ? 3 : 2))) return false;
    for (std::uint32_t d = 0; d < decoders; ++d) {
      std::uint32_t attributes;
      if (!(version_ < 0x200 ? in_.U32(attributes) : in_.Varint(attributes))) return false;
      for (std::uint32_t a = 0; a < attributes; ++a) {
        std::uint32_t kind, type, components, normalized, id;
        if (!in_.U8(kind) || !in_.U8(type) || !in_.U8(components) || !in_.U8(normalized) ||
            !(version_ < 0x103 ? in_.U16(id) : in_.Varint(id)))
          return false;
        const long double valueBytes = std::max(draco::DataTypeLength(draco::DataType(type)), 8);
        cost += kAttributeBytes + (long double)points * components * (kComponentBytes + 2 * valueBytes);
      }
      if (!in_.Skip(attributes)) return false;  // each attribute's decoder kind
    }
    return true;
  }

private:
  StreamPeek in_;
  std::uint16_t version_;
  bool edgebreaker_;
};

// Draco's decoder of a kind (sequential or edgebreaker) that prices the
// attributes a stream declares before it decodes them.
template <typename Base>
class BoundedDecoder final : public Base {
public:
  BoundedDecoder(DecodeAllowance& allowance, std::uint16_t version, bool edgebreaker)
      : allowance_(allowance), version_(version), edgebreaker_(edgebreaker) {}
  bool refused = false;  // the attributes cost more than the allowance

protected:
  bool DecodePointAttributes() override {
    long double cost = 0;
    AttributePeek peek(*this->buffer(), version_, edgebreaker_);
    if (!peek.Cost(this->point_cloud()->num_points(), cost)) return false;
    if (!allowance_.Take(cost, 1)) {
      refused = true;
      return false;
    }
    return Base::DecodePointAttributes();
  }

private:
  DecodeAllowance& allowance_;
  std::uint16_t version_;
  bool edgebreaker_;
};

// The counts of a Draco mesh stream, read from its header before any of it
// is decoded.
bool PeekCounts(const unsigned char* data, std::size_t size, StreamCounts& counts, std::uint16_t& streamVersion) {
  StreamPeek in(data, size);
  if (size < 5 || std::memcmp(data, "DRACO", 5) != 0 || !in.Skip(5)) return false;
  std::uint32_t major, minor, type, method, flags;
  if (!in.U8(major) || !in.U8(minor) || !in.U8(type) || !in.U8(method) || !in.U16(flags)) return false;
  if (type != 1 || major < 1 || major > 2 || (major == 2 && minor > 2)) return false;
  const std::uint32_t version = major * 256 + minor;
  streamVersion = std::uint16_t(version);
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
    std::uint32_t traversal, newVertices = 0;
    if (!in.U8(traversal)) return false;
    if (version < 0x202 && !count(newVertices)) return false;
    counts.edgebreaker = true;
    if (!count(counts.vertices) || !count(counts.faces)) return false;
    counts.vertices = std::max(counts.vertices, newVertices);
    return true;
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

Outcome DecodeDracoPrimitive(const tinygltf::Model& model, const GltfBufferBytes& buffers,
                             const tinygltf::Primitive& primitive, const std::string& texCoordName,
                             DecodeAllowance& allowance, DracoPrimitive& out) {
  out = DracoPrimitive{};
  const tinygltf::Value* e = Extension(primitive);
  if (!e || !e->Has("bufferView") || !e->Get("bufferView").IsNumber() || !e->Has("attributes") ||
      !e->Get("attributes").IsObject()) {
    return Error::Malformed("its Draco compression is not described");
  }
  const double viewNumber = e->Get("bufferView").GetNumberAsDouble();
  if (!(viewNumber >= 0) || viewNumber >= double(model.bufferViews.size())) {
    return Error::Malformed("its Draco buffer view does not exist");
  }
  const tinygltf::BufferView& view = model.bufferViews[std::size_t(viewNumber)];
  if (view.buffer < 0 || std::size_t(view.buffer) >= buffers.size()) {
    return Error::Malformed("its Draco buffer view reaches past its buffer");
  }
  const std::span<const unsigned char> buffer = buffers[std::size_t(view.buffer)];
  if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
    return Error::Malformed("its Draco buffer view reaches past its buffer");
  }
  const unsigned char* data = buffer.data() + view.byteOffset;

  // The accessors say what the stream decodes to; the stream must say the
  // same before it is decoded.
  std::size_t vertices = 0, corners = 0;
  auto position = primitive.attributes.find("POSITION");
  if (position == primitive.attributes.end() || !AccessorCount(model, position->second, vertices) ||
      !AccessorCount(model, primitive.indices, corners) || corners % 3 != 0) {
    return Error::Malformed("its Draco compression has no position or index accessor");
  }
  const std::size_t uvComponents = texCoordName.empty() ? 0 : 2;
  StreamCounts counts;
  std::uint16_t version = 0;
  if (!PeekCounts(data, view.byteLength, counts, version)) {
    return Error::Malformed("its Draco stream is no mesh that can be decoded");
  }
  // An edgebreaker stream's vertices are corners of its triangles.
  if (std::size_t(counts.faces) * 3 != corners || (counts.pointsKnown && counts.points != vertices) ||
      (counts.edgebreaker && counts.vertices > corners)) {
    return Error::Malformed("its Draco stream does not hold the accessors' counts");
  }
  // What Brix makes of it: positions and texture coordinates as doubles,
  // indexes as 32 bits; then what Draco needs for its connectivity. Its
  // attributes are priced when their declarations are read.
  const std::string tooMuch = "its Draco stream decodes to more than the scene's files allow";
  if (!allowance.Take(vertices, (3 + uvComponents) * sizeof(double)) || !allowance.Take(corners, sizeof(std::uint32_t)) ||
      !allowance.Take(counts.faces, kFaceBytes)) {
    return Error::Malformed(tooMuch);
  }

  draco::DecoderBuffer stream;
  stream.Init(reinterpret_cast<const char*>(data), view.byteLength);
  auto decoded = std::make_unique<draco::Mesh>();
  draco::DecoderOptions options;
  bool ok = false, refused = false;
  if (counts.edgebreaker) {
    BoundedDecoder<draco::MeshEdgebreakerDecoder> decoder(allowance, version, true);
    ok = decoder.Decode(options, &stream, decoded.get()).ok();
    refused = decoder.refused;
  } else {
    BoundedDecoder<draco::MeshSequentialDecoder> decoder(allowance, version, false);
    ok = decoder.Decode(options, &stream, decoded.get()).ok();
    refused = decoder.refused;
  }
  if (refused) return Error::Malformed(tooMuch);
  if (!ok) {
    return Error::Malformed("its Draco stream cannot be decoded");
  }
  const draco::Mesh& mesh = *decoded;
  if (mesh.num_points() != vertices || std::size_t(mesh.num_faces()) * 3 != corners) {
    return Error::Malformed("its Draco stream does not hold the accessors' counts");
  }
  const tinygltf::Value& map = e->Get("attributes");
  if (!ReadAttribute(mesh, map, "POSITION", 3, out.positions)) {
    return Error::Malformed("its Draco stream has no positions");
  }
  if (uvComponents && !ReadAttribute(mesh, map, texCoordName, 2, out.texCoords)) {
    return Error::Malformed("its Draco stream has no texture coordinates " + texCoordName);
  }
  out.indexes.reserve(corners);
  for (draco::FaceIndex f(0); f < mesh.num_faces(); ++f)
    for (const draco::PointIndex& k : mesh.face(f)) {
      if (k.value() >= vertices) {
        return Error::Malformed("its Draco stream uses vertex " + FormatInt(std::int64_t(k.value())) + " of " +
                                FormatInt(std::int64_t(vertices)));
      }
      out.indexes.push_back(k.value());
    }
  return {};
}

}  // namespace brix
