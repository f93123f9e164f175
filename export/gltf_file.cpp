#include "export/gltf_file.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/ascii.h"
#include "common/display_text.h"
#include "common/output_file.h"
#include "common/path.h"
#include "common/run_context.h"
#include "platform/files.h"
#include "scene/gltf/tinygltf.h"

namespace brix {
namespace {

// Appends values to the buffer as a view of its own, aligned to 4 bytes as
// every accessor's component type needs; returns the view's index.
int AddView(tinygltf::Model& model, const void* data, std::size_t size, int target) {
  std::vector<unsigned char>& buffer = model.buffers.front().data;
  buffer.resize((buffer.size() + 3) / 4 * 4, 0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.size();
  view.byteLength = size;
  view.target = target;
  const auto* bytes = static_cast<const unsigned char*>(data);
  buffer.insert(buffer.end(), bytes, bytes + size);
  model.bufferViews.push_back(view);
  return int(model.bufferViews.size() - 1);
}

int AddAccessor(tinygltf::Model& model, int view, int componentType, int type, std::size_t count) {
  tinygltf::Accessor accessor;
  accessor.bufferView = view;
  accessor.componentType = componentType;
  accessor.type = type;
  accessor.count = count;
  model.accessors.push_back(accessor);
  return int(model.accessors.size() - 1);
}

// A VEC3 float accessor with its bounds (glTF asks them of positions and
// morph targets' positions).
int AddPoints(tinygltf::Model& model, const std::vector<Vector3>& points, bool bounded) {
  static_assert(sizeof(Vector3) == 3 * sizeof(float));
  const int view = AddView(model, points.data(), points.size() * sizeof(Vector3), TINYGLTF_TARGET_ARRAY_BUFFER);
  const int index = AddAccessor(model, view, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, points.size());
  if (bounded) {
    std::vector<double> lo(3, FLT_MAX), hi(3, -FLT_MAX);
    for (const Vector3& p : points) {
      const float c[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) {
        lo[std::size_t(k)] = std::min(lo[std::size_t(k)], double(c[k]));
        hi[std::size_t(k)] = std::max(hi[std::size_t(k)], double(c[k]));
      }
    }
    if (points.empty()) lo = hi = {0, 0, 0};
    model.accessors[std::size_t(index)].minValues = lo;
    model.accessors[std::size_t(index)].maxValues = hi;
  }
  return index;
}

// The mesh's indexes: short where they reach every vertex, as a .3ds mesh
// has them.
int AddIndices(tinygltf::Model& model, const AssetMesh& mesh) {
  int view = 0, type = 0;
  if (mesh.positions.size() <= 0xFFFF) {
    std::vector<std::uint16_t> shorts(mesh.indices.begin(), mesh.indices.end());
    view = AddView(model, shorts.data(), shorts.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
  } else {
    view = AddView(model, mesh.indices.data(), mesh.indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  }
  return AddAccessor(model, view, type, TINYGLTF_TYPE_SCALAR, mesh.indices.size());
}

void AddMesh(tinygltf::Model& model, const AssetMesh& mesh) {
  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  primitive.material = mesh.material;
  primitive.attributes["POSITION"] = AddPoints(model, mesh.positions, true);
  if (!mesh.normals.empty()) primitive.attributes["NORMAL"] = AddPoints(model, mesh.normals, false);
  if (!mesh.texCoords.empty()) {
    static_assert(sizeof(TexCoord) == 2 * sizeof(float));
    const int view = AddView(model, mesh.texCoords.data(), mesh.texCoords.size() * sizeof(TexCoord),
                             TINYGLTF_TARGET_ARRAY_BUFFER);
    primitive.attributes["TEXCOORD_0"] =
        AddAccessor(model, view, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, mesh.texCoords.size());
  }
  // Vertices without triangles are points: glTF has no empty index list.
  if (mesh.indices.empty()) primitive.mode = TINYGLTF_MODE_POINTS;
  else primitive.indices = AddIndices(model, mesh);

  tinygltf::Mesh out;
  out.name = Utf8Escaped(mesh.name);
  tinygltf::Value::Array names;
  for (const AssetMorphTarget& target : mesh.targets) {
    primitive.targets.push_back({{"POSITION", AddPoints(model, target.displacements, true)}});
    names.emplace_back(Utf8Escaped(target.name));
    out.weights.push_back(0.0);
  }
  if (!mesh.targets.empty()) out.extras = tinygltf::Value(tinygltf::Value::Object{{"targetNames", tinygltf::Value(names)}});
  out.primitives.push_back(std::move(primitive));
  model.meshes.push_back(std::move(out));
}

tinygltf::Value ExtrasValue(const AssetExtras& extras) {
  tinygltf::Value::Object object;
  for (const auto& [key, values] : extras.numbers) {
    if (values.size() == 1) {
      object[key] = tinygltf::Value(values.front());
      continue;
    }
    tinygltf::Value::Array array;
    for (double v : values) array.emplace_back(v);
    object[key] = tinygltf::Value(array);
  }
  for (const auto& [key, text] : extras.texts) object[key] = tinygltf::Value(Utf8Escaped(text));
  return tinygltf::Value(object);
}

// Each mesh's arrays are freed once they are in the buffer.
tinygltf::Model BuildModel(GltfAsset& asset) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "Brix";
  model.buffers.emplace_back();
  for (const AssetMaterial& m : asset.materials) {
    tinygltf::Material material;
    material.name = Utf8Escaped(m.name);
    material.pbrMetallicRoughness.baseColorFactor.assign(m.colour.begin(), m.colour.end());
    material.pbrMetallicRoughness.metallicFactor = 0;
    if (!m.image.empty()) {
      tinygltf::Image image;
      image.uri = m.image;
      model.images.push_back(std::move(image));
      tinygltf::Texture texture;
      texture.source = int(model.images.size() - 1);
      model.textures.push_back(texture);
      material.pbrMetallicRoughness.baseColorTexture.index = int(model.textures.size() - 1);
    }
    model.materials.push_back(std::move(material));
  }
  // The buffer's whole size up front (each view padded to 4 bytes), so that
  // it never grows by copying.
  std::size_t bytes = 0;
  const auto padded = [](std::size_t n) { return (n + 3) / 4 * 4; };
  for (const AssetMesh& mesh : asset.meshes) {
    bytes += padded(mesh.positions.size() * sizeof(Vector3)) + padded(mesh.normals.size() * sizeof(Vector3)) +
             padded(mesh.texCoords.size() * sizeof(TexCoord)) +
             padded(mesh.indices.size() * (mesh.positions.size() <= 0xFFFF ? 2 : 4));
    for (const AssetMorphTarget& target : mesh.targets) bytes += padded(target.displacements.size() * sizeof(Vector3));
  }
  model.buffers.front().data.reserve(bytes);
  // A mesh without vertices has no place in glTF (every accessor holds an
  // element): its nodes keep their place and name, without a mesh.
  std::vector<int> meshIndex;
  for (AssetMesh& mesh : asset.meshes) {
    meshIndex.push_back(mesh.positions.empty() ? -1 : int(model.meshes.size()));
    if (!mesh.positions.empty()) AddMesh(model, mesh);
    mesh = AssetMesh{};
  }
  for (const AssetNode& n : asset.nodes) {
    tinygltf::Node node;
    node.name = Utf8Escaped(n.name);
    node.mesh = n.mesh >= 0 ? meshIndex[std::size_t(n.mesh)] : -1;
    node.children = n.children;
    // A zero of either sign is kept: the runs print a -0 as "-0.00".
    const auto plainZero = [](float f) { return f == 0 && !std::signbit(f); };
    if (!(plainZero(n.translation.x) && plainZero(n.translation.y) && plainZero(n.translation.z)))
      node.translation = {n.translation.x, n.translation.y, n.translation.z};
    if (!(n.scale == Vector3{1, 1, 1})) node.scale = {n.scale.x, n.scale.y, n.scale.z};
    if (!n.extras.empty()) node.extras = ExtrasValue(n.extras);
    model.nodes.push_back(std::move(node));
  }
  tinygltf::Scene scene;
  scene.nodes = asset.roots;
  model.scenes.push_back(std::move(scene));
  model.defaultScene = 0;
  // The buffer's own length is a multiple of 4, as a GLB chunk's is.
  model.buffers.front().data.resize((model.buffers.front().data.size() + 3) / 4 * 4, 0);
  if (model.buffers.front().data.empty()) model.buffers.clear();
  return model;
}

// The model's JSON, its buffer (if any) as a data URI.
std::string Serialize(const tinygltf::Model& model) {
  std::ostringstream out;
  tinygltf::TinyGLTF gltf;
  gltf.WriteGltfSceneToStream(&model, out, false, false);
  return std::move(out).str();
}

}  // namespace

std::string GltfUri(std::string_view name) {
  std::string uri;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += c;
      continue;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    uri += '%';
    uri += kHex[byte >> 4];
    uri += kHex[byte & 15];
  }
  return uri;
}

bool GltfFormOfPath(std::string_view path, GltfForm& form) {
  const std::string extension = SplitPath(path).extension;
  if (EqualsNoCase(extension, ".glb")) form = GltfForm::Binary;
  else if (EqualsNoCase(extension, ".gltf")) form = GltfForm::Text;
  else return false;
  return true;
}

Outcome WriteGltfFile(GltfAsset asset, const std::string& path, GltfForm form) {
  const RunContext run;
  tinygltf::Model model = BuildModel(asset);
  // tinygltf lays out the JSON; the buffer is taken out first, since its
  // GLB writer would copy it twice, and written from where it is.
  std::vector<unsigned char> data;
  if (!model.buffers.empty()) data.swap(model.buffers.front().data);
  nlohmann::json json = nlohmann::json::parse(Serialize(model));
  model = tinygltf::Model{};
  // A scene without nodes is an empty object, not the null tinygltf writes.
  for (nlohmann::json& scene : json["scenes"])
    if (scene.is_null()) scene = nlohmann::json::object();
  const std::string_view bin(reinterpret_cast<const char*>(data.data()), data.size());
  if (!data.empty()) json["buffers"][0]["byteLength"] = data.size();

  if (form == GltfForm::Binary) {
    // GLB: the header, the JSON chunk padded with blanks, the BIN chunk
    // (already a multiple of 4 bytes long).
    if (!data.empty()) json["buffers"][0].erase("uri");
    std::string text = json.dump();
    text.resize((text.size() + 3) / 4 * 4, ' ');
    const std::uint64_t total = 12 + 8 + text.size() + (data.empty() ? 0 : 8 + data.size());
    if (total > UINT32_MAX) return Error::At(ErrorKind::TooLarge, path, "a GLB file holds at most 4 GiB");
    OutputFile file;
    if (Outcome opened = file.OpenThrough(run, path, FileMode::Binary); !opened) return opened;
    file.Write("glTF", 4);
    file.WriteU32(2);
    file.WriteU32(std::uint32_t(total));
    file.WriteU32(std::uint32_t(text.size()));
    file.Write("JSON", 4);
    file.Write(text);
    if (!data.empty()) {
      file.WriteU32(std::uint32_t(data.size()));
      file.Write("BIN\0", 4);
      file.Write(bin);
    }
    return file.Commit();
  }

  // The buffer goes to its own file beside where the JSON goes (a link
  // followed); the JSON names it by its file name.
  std::string jsonPath;
  if (platform::ResolveLinks(path, jsonPath) != 0) jsonPath = path;
  const std::string binPath = jsonPath.substr(0, jsonPath.rfind('.')) + ".bin";
  if (!data.empty()) {
    json["buffers"][0]["uri"] = GltfUri(BaseName(binPath) + ".bin");
    if (Outcome written = WriteWholeFileThrough(run, binPath, bin, FileMode::Binary); !written) return written;
  }
  return WriteWholeFileThrough(run, path, json.dump(2) + "\n", FileMode::Binary);
}

}  // namespace brix
