// DracoCompressed and MeshoptCompressed: the fixture's accessors read back
// from its .bin and encoded again.
#include "tests/support/gltf_compress.h"

#include <cstring>
#include <map>
#include <draco/compression/encode.h>
#include <meshoptimizer.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace brix::test {
namespace {

using nlohmann::json;

// The bytes of an accessor's buffer view in the fixture's .bin.
std::string ViewBytes(const json& root, const std::string& bin, int accessor) {
  const json& view = root["bufferViews"][root["accessors"][accessor]["bufferView"].get<int>()];
  return bin.substr(view.value("byteOffset", std::size_t(0)), view["byteLength"].get<std::size_t>());
}

template <typename T>
std::vector<T> Values(const std::string& bytes) {
  std::vector<T> values(bytes.size() / sizeof(T));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
  return values;
}

void Pad(std::string& bin) {
  while (bin.size() % 4) bin += '\0';
}

void MarkExtension(json& root, const char* name) {
  root["extensionsUsed"].push_back(name);
  root["extensionsRequired"].push_back(name);
}

int AddFloatAttribute(draco::Mesh& mesh, draco::GeometryAttribute::Type type, int components,
                      const std::vector<float>& values) {
  draco::GeometryAttribute attribute;
  attribute.Init(type, nullptr, std::int8_t(components), draco::DT_FLOAT32, false,
                 std::int64_t(sizeof(float)) * components, 0);
  const int id = mesh.AddAttribute(attribute, true, mesh.num_points());
  for (std::uint32_t i = 0; i < mesh.num_points(); ++i)
    mesh.attribute(id)->SetAttributeValue(draco::AttributeValueIndex(i),
                                          &values[std::size_t(i) * std::size_t(components)]);
  return int(mesh.attribute(id)->unique_id());
}

// The bytes of one element of an accessor.
std::size_t ElementSize(const json& accessor) {
  const std::map<std::string, std::size_t> components = {{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}};
  const int type = accessor["componentType"];
  return components.at(accessor["type"].get<std::string>()) * (type == 5123 ? 2 : type == 5121 ? 1 : 4);
}

// The accessors of each kind moved into one view of their kind, one after
// another, each at its offset in it; bin then holds those views alone.
void ShareViews(json& root, std::string& bin) {
  std::map<std::pair<std::string, int>, std::size_t> kinds;  // view by kind
  std::vector<std::string> shared;
  for (json& accessor : root["accessors"]) {
    const json& view = root["bufferViews"][accessor["bufferView"].get<int>()];
    const std::string bytes =
        bin.substr(view.value("byteOffset", std::size_t(0)), view["byteLength"].get<std::size_t>());
    const auto kind = std::make_pair(accessor["type"].get<std::string>(), accessor["componentType"].get<int>());
    auto found = kinds.try_emplace(kind, shared.size()).first;
    if (found->second == shared.size()) shared.emplace_back();
    std::string& into = shared[found->second];
    accessor["bufferView"] = found->second;
    accessor["byteOffset"] = into.size();
    into += bytes;
  }
  json views = json::array();
  std::string out;
  for (const std::string& bytes : shared) {
    Pad(out);
    views.push_back({{"buffer", 0}, {"byteOffset", out.size()}, {"byteLength", bytes.size()}});
    out += bytes;
  }
  root["bufferViews"] = views;
  root["buffers"][0]["byteLength"] = out.size();
  bin = out;
}

}  // namespace

std::vector<SceneFile> DracoCompressed(const std::vector<SceneFile>& gltf, DracoMethod method) {
  DracoSettings settings;
  settings.method = method;
  return DracoCompressed(gltf, settings);
}

std::vector<SceneFile> DracoCompressed(const std::vector<SceneFile>& gltf, const DracoSettings& settings) {
  json root = json::parse(gltf.at(0).bytes);
  const std::string& bin = gltf.at(1).bytes;
  std::string out;
  json views = json::array();
  for (json& mesh : root["meshes"])
    for (json& primitive : mesh["primitives"]) {
      const int positionAccessor = primitive["attributes"]["POSITION"];
      const std::vector<float> positions = Values<float>(ViewBytes(root, bin, positionAccessor));
      const std::vector<std::uint16_t> indexes = Values<std::uint16_t>(ViewBytes(root, bin, primitive["indices"]));
      draco::Mesh m;
      m.set_num_points(std::uint32_t(positions.size() / 3));
      m.SetNumFaces(indexes.size() / 3);
      for (std::size_t f = 0; f < indexes.size() / 3; ++f)
        m.SetFace(draco::FaceIndex(std::uint32_t(f)),
                  {draco::PointIndex(indexes[3 * f]), draco::PointIndex(indexes[3 * f + 1]),
                   draco::PointIndex(indexes[3 * f + 2])});
      json attributes = {{"POSITION", AddFloatAttribute(m, draco::GeometryAttribute::POSITION, 3, positions)}};
      if (primitive["attributes"].contains("TEXCOORD_0")) {
        const int uv = primitive["attributes"]["TEXCOORD_0"];
        attributes["TEXCOORD_0"] =
            AddFloatAttribute(m, draco::GeometryAttribute::TEX_COORD, 2, Values<float>(ViewBytes(root, bin, uv)));
      }
      if (settings.normals) {
        std::vector<float> up(positions.size());
        for (std::size_t i = 2; i < up.size(); i += 3) up[i] = 1;
        attributes["NORMAL"] = AddFloatAttribute(m, draco::GeometryAttribute::NORMAL, 3, up);
        root["accessors"].push_back({{"componentType", 5126}, {"count", m.num_points()}, {"type", "VEC3"}});
        primitive["attributes"]["NORMAL"] = root["accessors"].size() - 1;
      }
      const std::vector<float> zeros(std::size_t(settings.extraComponents) * m.num_points(), 0.0f);
      for (int k = 0; k < settings.extraAttributes; ++k)
        AddFloatAttribute(m, draco::GeometryAttribute::GENERIC, settings.extraComponents, zeros);
      draco::Encoder encoder;
      encoder.SetEncodingMethod(settings.method == DracoMethod::Sequential ? draco::MESH_SEQUENTIAL_ENCODING
                                                                           : draco::MESH_EDGEBREAKER_ENCODING);
      if (settings.speed >= 0) encoder.SetSpeedOptions(settings.speed, settings.speed);
      const std::pair<draco::GeometryAttribute::Type, int> bits[] = {
          {draco::GeometryAttribute::POSITION, settings.positionBits},
          {draco::GeometryAttribute::NORMAL, settings.normalBits},
          {draco::GeometryAttribute::TEX_COORD, settings.texCoordBits},
          {draco::GeometryAttribute::GENERIC, settings.extraAttributes ? 8 : 0}};
      for (const auto& [type, quantization] : bits)
        if (quantization > 0) encoder.SetAttributeQuantization(type, quantization);
      draco::EncoderBuffer stream;
      if (!encoder.EncodeMeshToBuffer(m, &stream).ok()) throw std::runtime_error("Draco cannot encode the mesh");
      Pad(out);
      views.push_back({{"buffer", 0}, {"byteOffset", out.size()}, {"byteLength", stream.size()}});
      out.append(stream.data(), stream.size());
      primitive["extensions"]["KHR_draco_mesh_compression"] = {{"bufferView", views.size() - 1},
                                                               {"attributes", attributes}};
      for (auto& [name, accessor] : primitive["attributes"].items())
        root["accessors"][accessor.get<int>()].erase("bufferView");
      root["accessors"][primitive["indices"].get<int>()].erase("bufferView");
    }
  root["bufferViews"] = views;
  root["buffers"][0]["byteLength"] = out.size();
  MarkExtension(root, "KHR_draco_mesh_compression");
  return {{gltf[0].name, root.dump()}, {gltf[1].name, out}};
}

std::vector<SceneFile> MeshoptCompressed(const std::vector<SceneFile>& gltf, MeshoptIndexes mode,
                                         MeshoptViews layout) {
  json root = json::parse(gltf.at(0).bytes);
  std::string bin = gltf.at(1).bytes;
  if (layout == MeshoptViews::SharedByKind) ShareViews(root, bin);
  std::string out;
  for (std::size_t v = 0; v < root["bufferViews"].size(); ++v) {
    json& view = root["bufferViews"][v];
    const std::string bytes =
        bin.substr(view.value("byteOffset", std::size_t(0)), view["byteLength"].get<std::size_t>());
    const json* first = nullptr;
    for (const json& accessor : root["accessors"])
      if (accessor["bufferView"] == v) {
        first = &accessor;
        break;
      }
    if (!first) throw std::runtime_error("a view that no accessor reads");
    const std::size_t stride = ElementSize(*first), count = bytes.size() / stride;
    std::vector<unsigned char> stream;
    json e;
    if ((*first)["type"] == "SCALAR") {
      const std::vector<std::uint16_t> indexes = Values<std::uint16_t>(bytes);
      const std::vector<unsigned int> wide(indexes.begin(), indexes.end());
      std::size_t vertices = 0;
      for (unsigned int i : wide) vertices = std::max<std::size_t>(vertices, i + 1);
      if (mode == MeshoptIndexes::Triangles) {
        stream.resize(meshopt_encodeIndexBufferBound(count, vertices));
        stream.resize(meshopt_encodeIndexBuffer(stream.data(), stream.size(), wide.data(), count));
      } else {
        stream.resize(meshopt_encodeIndexSequenceBound(count, vertices));
        stream.resize(meshopt_encodeIndexSequence(stream.data(), stream.size(), wide.data(), count));
      }
      e = {{"byteStride", 2}, {"mode", mode == MeshoptIndexes::Triangles ? "TRIANGLES" : "INDICES"}};
    } else {
      stream.resize(meshopt_encodeVertexBufferBound(count, stride));
      stream.resize(meshopt_encodeVertexBuffer(stream.data(), stream.size(), bytes.data(), count, stride));
      e = {{"byteStride", stride}, {"mode", "ATTRIBUTES"}};
      view["byteStride"] = stride;
    }
    if (stream.empty()) throw std::runtime_error("meshopt cannot encode a view");
    Pad(out);
    e["buffer"] = 0;
    e["byteOffset"] = out.size();
    e["byteLength"] = stream.size();
    e["count"] = count;
    out.append(reinterpret_cast<const char*>(stream.data()), stream.size());
    view["buffer"] = 1;
    view["extensions"]["EXT_meshopt_compression"] = e;
  }
  root["buffers"] = {{{"byteLength", out.size()}, {"uri", gltf[1].name}},
                     {{"byteLength", bin.size()}, {"extensions", {{"EXT_meshopt_compression", {{"fallback", true}}}}}}};
  MarkExtension(root, "EXT_meshopt_compression");
  return {{gltf[0].name, root.dump()}, {gltf[1].name, out}};
}

std::vector<SceneFile> AsGlb(const std::vector<SceneFile>& gltf, const std::string& baseName) {
  json root = json::parse(gltf.at(0).bytes);
  root["buffers"][0].erase("uri");
  std::string text = root.dump(), bin = gltf.at(1).bytes;
  while (text.size() % 4) text += ' ';
  Pad(bin);
  auto u32 = [](std::string& out, std::size_t value) {
    for (int k = 0; k < 4; ++k) out += char((value >> (8 * k)) & 0xFF);
  };
  std::string out = "glTF";
  u32(out, 2);
  u32(out, 12 + 8 + text.size() + 8 + bin.size());
  u32(out, text.size());
  out += "JSON" + text;
  u32(out, bin.size());
  out += std::string("BIN\0", 4) + bin;
  return {{baseName + ".glb", out}};
}

}  // namespace brix::test
