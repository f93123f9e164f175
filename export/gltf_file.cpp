#include "export/gltf_file.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "common/ascii.h"
#include "common/display_text.h"
#include "common/output_file.h"
#include "common/path.h"
#include "common/run_context.h"
#include "export/json_text.h"
#include "platform/files.h"
#include "scene/gltf/gltf_counts.h"

namespace brix {
namespace {

// glTF's codes of component types and buffer view targets, and of the
// primitive modes written.
constexpr int kFloat = 5126, kUnsignedShort = 5123, kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;
constexpr int kPoints = 0, kTriangles = 4;

// The file's records as they are laid out: plain values, the buffer's
// bytes, and nothing of a JSON tree, so that a file of many morph targets
// costs little more than its own bytes.
struct View {
  std::size_t offset = 0;
  std::size_t length = 0;
  std::size_t stride = 0;  // 0: none given (tightly packed, one accessor)
  int target = 0;
};

struct Accessor {
  int view = 0;
  std::size_t offset = 0;  // in its view
  int componentType = 0;
  const char* type = "";
  std::size_t count = 0;
  bool bounded = false;  // with min and max (positions and their displacements)
  std::array<double, 3> min{}, max{};
};

struct LaidMesh {
  std::string name;
  int positions = -1, normals = -1, texCoords = -1, indices = -1;  // accessors, -1 for none
  int material = -1;
  int mode = kTriangles;
  std::vector<int> targets;  // an accessor of displacements per morph target
  std::vector<std::string> targetNames;
};

struct Layout {
  std::vector<unsigned char> buffer;
  std::vector<View> views;
  std::vector<Accessor> accessors;
  std::vector<LaidMesh> meshes;
  std::vector<int> meshIndex;  // of each asset mesh: its laid mesh, -1 for none
};

// Appends values to the buffer as a view of its own, aligned to 4 bytes as
// every accessor's component type needs; returns the view's index.
int AddView(Layout& layout, const void* data, std::size_t size, int target) {
  std::vector<unsigned char>& buffer = layout.buffer;
  buffer.resize((buffer.size() + 3) / 4 * 4, 0);
  layout.views.push_back({buffer.size(), size, 0, target});
  const auto* bytes = static_cast<const unsigned char*>(data);
  buffer.insert(buffer.end(), bytes, bytes + size);
  return int(layout.views.size() - 1);
}

int AddAccessor(Layout& layout, int view, int componentType, const char* type, std::size_t count) {
  Accessor accessor;
  accessor.view = view;
  accessor.componentType = componentType;
  accessor.type = type;
  accessor.count = count;
  layout.accessors.push_back(accessor);
  return int(layout.accessors.size() - 1);
}

// Gives a VEC3 accessor the bounds of its points (glTF asks them of
// positions and morph targets' positions).
void Bound(Accessor& accessor, const std::vector<Vector3>& points) {
  accessor.bounded = true;
  accessor.min = {FLT_MAX, FLT_MAX, FLT_MAX};
  accessor.max = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
  for (const Vector3& p : points) {
    const float c[3] = {p.x, p.y, p.z};
    for (std::size_t k = 0; k < 3; ++k) {
      accessor.min[k] = std::min(accessor.min[k], double(c[k]));
      accessor.max[k] = std::max(accessor.max[k], double(c[k]));
    }
  }
  if (points.empty()) accessor.min = accessor.max = {0, 0, 0};
}

// A VEC3 float accessor in a view of its own.
int AddPoints(Layout& layout, const std::vector<Vector3>& points, bool bounded) {
  static_assert(sizeof(Vector3) == 3 * sizeof(float));
  const int view = AddView(layout, points.data(), points.size() * sizeof(Vector3), kArrayBuffer);
  const int index = AddAccessor(layout, view, kFloat, "VEC3", points.size());
  if (bounded) Bound(layout.accessors[std::size_t(index)], points);
  return index;
}

// The mesh's indexes: short where they reach every vertex, as a .3ds mesh
// has them.
int AddIndices(Layout& layout, const AssetMesh& mesh) {
  if (mesh.positions.size() <= 0xFFFF) {
    std::vector<std::uint16_t> shorts(mesh.indices.begin(), mesh.indices.end());
    const int view = AddView(layout, shorts.data(), shorts.size() * 2, kElementArrayBuffer);
    return AddAccessor(layout, view, kUnsignedShort, "SCALAR", mesh.indices.size());
  }
  const int view = AddView(layout, mesh.indices.data(), mesh.indices.size() * 4, kElementArrayBuffer);
  return AddAccessor(layout, view, kUnsignedInt, "SCALAR", mesh.indices.size());
}

// The accessors of the morph targets' displacements, one for each distinct
// set of them (targets that move alike, such as every one that moves
// nothing, share theirs), all in one view, whose few records keep a file
// of many targets within what the glTF reader reads.
std::vector<int> AddDisplacements(Layout& layout, const std::vector<AssetMorphTarget>& targets) {
  std::vector<int> accessors;
  if (targets.empty()) return accessors;
  const std::size_t bytes = targets.front().displacements.size() * sizeof(Vector3);
  std::vector<std::size_t> distinct;  // the first target of each set
  std::unordered_multimap<std::size_t, std::size_t> seen;  // hash -> index into distinct
  std::vector<std::size_t> setOf;
  for (std::size_t t = 0; t < targets.size(); ++t) {
    const std::vector<Vector3>& d = targets[t].displacements;
    const std::string_view data(reinterpret_cast<const char*>(d.data()), d.size() * sizeof(Vector3));
    const std::size_t hash = std::hash<std::string_view>{}(data);
    std::size_t set = distinct.size();
    const auto [first, last] = seen.equal_range(hash);
    for (auto it = first; it != last && set == distinct.size(); ++it)
      if (targets[distinct[it->second]].displacements == d) set = it->second;
    if (set == distinct.size()) {
      distinct.push_back(t);
      seen.emplace(hash, set);
    }
    setOf.push_back(set);
  }
  std::vector<unsigned char>& buffer = layout.buffer;
  buffer.resize((buffer.size() + 3) / 4 * 4, 0);
  const std::size_t start = buffer.size();
  View view{start, bytes * distinct.size(), distinct.size() > 1 ? sizeof(Vector3) : 0, kArrayBuffer};
  layout.views.push_back(view);
  const int viewIndex = int(layout.views.size() - 1);
  std::vector<int> setAccessor;
  for (std::size_t k = 0; k < distinct.size(); ++k) {
    const std::vector<Vector3>& d = targets[distinct[k]].displacements;
    const auto* data = reinterpret_cast<const unsigned char*>(d.data());
    buffer.insert(buffer.end(), data, data + bytes);
    const int index = AddAccessor(layout, viewIndex, kFloat, "VEC3", d.size());
    layout.accessors[std::size_t(index)].offset = k * bytes;
    Bound(layout.accessors[std::size_t(index)], d);
    setAccessor.push_back(index);
  }
  for (std::size_t set : setOf) accessors.push_back(setAccessor[set]);
  return accessors;
}

void AddMesh(Layout& layout, const AssetMesh& mesh) {
  LaidMesh out;
  out.name = Utf8Escaped(mesh.name);
  out.material = mesh.material;
  out.positions = AddPoints(layout, mesh.positions, true);
  if (!mesh.normals.empty()) out.normals = AddPoints(layout, mesh.normals, false);
  if (!mesh.texCoords.empty()) {
    static_assert(sizeof(TexCoord) == 2 * sizeof(float));
    const int view = AddView(layout, mesh.texCoords.data(), mesh.texCoords.size() * sizeof(TexCoord), kArrayBuffer);
    out.texCoords = AddAccessor(layout, view, kFloat, "VEC2", mesh.texCoords.size());
  }
  // Vertices without triangles are points: glTF has no empty index list.
  if (mesh.indices.empty()) out.mode = kPoints;
  else out.indices = AddIndices(layout, mesh);
  out.targets = AddDisplacements(layout, mesh.targets);
  for (const AssetMorphTarget& target : mesh.targets) out.targetNames.push_back(Utf8Escaped(target.name));
  layout.meshes.push_back(std::move(out));
}

// Each mesh's arrays are freed once they are in the buffer. A mesh without
// vertices has no place in glTF (every accessor holds an element): its
// nodes keep their place and name, without a mesh.
Layout LayOut(GltfAsset& asset) {
  Layout layout;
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
  layout.buffer.reserve(bytes);
  for (AssetMesh& mesh : asset.meshes) {
    layout.meshIndex.push_back(mesh.positions.empty() ? -1 : int(layout.meshes.size()));
    if (!mesh.positions.empty()) AddMesh(layout, mesh);
    mesh = AssetMesh{};
  }
  // The buffer's own length is a multiple of 4, as a GLB chunk's is.
  layout.buffer.resize(padded(layout.buffer.size()), 0);
  return layout;
}

void Reals(JsonText& json, const double* values, std::size_t count) {
  json.BeginArray();
  for (std::size_t i = 0; i < count; ++i) json.Real(values[i]);
  json.EndArray();
}

void Integers(JsonText& json, const std::vector<int>& values) {
  json.BeginArray();
  for (int value : values) json.Integer(value);
  json.EndArray();
}

void AccessorJson(JsonText& json, const Accessor& accessor) {
  json.BeginObject();
  json.Key("bufferView").Integer(accessor.view);
  if (accessor.offset > 0) json.Key("byteOffset").Unsigned(accessor.offset);
  json.Key("componentType").Integer(accessor.componentType);
  json.Key("count").Unsigned(accessor.count);
  if (accessor.bounded) {
    Reals(json.Key("max"), accessor.max.data(), 3);
    Reals(json.Key("min"), accessor.min.data(), 3);
  }
  json.Key("type").String(accessor.type);
  json.EndObject();
}

void ViewJson(JsonText& json, const View& view) {
  json.BeginObject();
  json.Key("buffer").Integer(0);
  json.Key("byteLength").Unsigned(view.length);
  if (view.offset > 0) json.Key("byteOffset").Unsigned(view.offset);
  if (view.stride > 0) json.Key("byteStride").Unsigned(view.stride);
  json.Key("target").Integer(view.target);
  json.EndObject();
}

void MaterialJson(JsonText& json, const AssetMaterial& material, int texture) {
  json.BeginObject();
  if (!material.name.empty()) json.Key("name").String(Utf8Escaped(material.name));
  json.Key("pbrMetallicRoughness").BeginObject();
  if (material.colour != std::array<float, 4>{1, 1, 1, 1}) {
    const double colour[4] = {material.colour[0], material.colour[1], material.colour[2], material.colour[3]};
    Reals(json.Key("baseColorFactor"), colour, 4);
  }
  if (texture >= 0) {
    json.Key("baseColorTexture").BeginObject();
    json.Key("index").Integer(texture);
    json.EndObject();
  }
  json.Key("metallicFactor").Real(0);
  json.EndObject();
  json.EndObject();
}

void MeshJson(JsonText& json, const LaidMesh& mesh) {
  json.BeginObject();
  if (!mesh.targets.empty()) {
    json.Key("extras").BeginObject();
    json.Key("targetNames").BeginArray();
    for (const std::string& name : mesh.targetNames) json.String(name);
    json.EndArray();
    json.EndObject();
  }
  if (!mesh.name.empty()) json.Key("name").String(mesh.name);
  json.Key("primitives").BeginArray();
  json.BeginObject();
  json.Key("attributes").BeginObject();
  if (mesh.normals >= 0) json.Key("NORMAL").Integer(mesh.normals);
  json.Key("POSITION").Integer(mesh.positions);
  if (mesh.texCoords >= 0) json.Key("TEXCOORD_0").Integer(mesh.texCoords);
  json.EndObject();
  if (mesh.indices >= 0) json.Key("indices").Integer(mesh.indices);
  if (mesh.material >= 0) json.Key("material").Integer(mesh.material);
  json.Key("mode").Integer(mesh.mode);
  if (!mesh.targets.empty()) {
    json.Key("targets").BeginArray();
    for (int target : mesh.targets) {
      json.BeginObject();
      json.Key("POSITION").Integer(target);
      json.EndObject();
    }
    json.EndArray();
  }
  json.EndObject();
  json.EndArray();
  if (!mesh.targets.empty()) {
    json.Key("weights").BeginArray();
    for (std::size_t i = 0; i < mesh.targets.size(); ++i) json.Real(0);
    json.EndArray();
  }
  json.EndObject();
}

// A node's extras: its numbers and texts by key (a text where both have
// the key), a single number as itself, several as an array, none as null.
void ExtrasJson(JsonText& json, const AssetExtras& extras) {
  std::vector<std::string> keys;
  for (const auto& [key, values] : extras.numbers) keys.push_back(key);
  for (const auto& [key, text] : extras.texts) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  json.BeginObject();
  for (const std::string& key : keys) {
    json.Key(Utf8Escaped(key));
    if (const auto text = extras.texts.find(key); text != extras.texts.end()) {
      json.String(Utf8Escaped(text->second));
      continue;
    }
    const std::vector<double>& values = extras.numbers.at(key);
    if (values.size() == 1) json.Real(values.front());
    else if (values.empty()) json.Null();
    else Reals(json, values.data(), values.size());
  }
  json.EndObject();
}

void NodeJson(JsonText& json, const AssetNode& node, int mesh) {
  json.BeginObject();
  if (!node.children.empty()) Integers(json.Key("children"), node.children);
  if (!node.extras.empty()) ExtrasJson(json.Key("extras"), node.extras);
  if (mesh >= 0) json.Key("mesh").Integer(mesh);
  if (!node.name.empty()) json.Key("name").String(Utf8Escaped(node.name));
  if (!(node.scale == Vector3{1, 1, 1})) {
    const double scale[3] = {node.scale.x, node.scale.y, node.scale.z};
    Reals(json.Key("scale"), scale, 3);
  }
  // A zero of either sign is kept: the runs print a -0 as "-0.00".
  const auto plainZero = [](float f) { return f == 0 && !std::signbit(f); };
  const Vector3& t = node.translation;
  if (!(plainZero(t.x) && plainZero(t.y) && plainZero(t.z))) {
    const double translation[3] = {t.x, t.y, t.z};
    Reals(json.Key("translation"), translation, 3);
  }
  json.EndObject();
}

// A member holding an array of items, each written by write; none for no
// items, as glTF has it.
template <typename Items, typename Write>
void ArrayMember(JsonText& json, const char* key, const Items& items, Write write) {
  if (items.empty()) return;
  json.Key(key).BeginArray();
  for (const auto& item : items) write(item);
  json.EndArray();
}

// The document, every object's members in the order of their keys; binUri
// names the buffer's file (none in a GLB, whose buffer is its BIN chunk).
std::string DocumentJson(const GltfAsset& asset, const Layout& layout, JsonText::Layout form,
                         const std::string& binUri) {
  JsonText json(form);
  json.BeginObject();
  ArrayMember(json, "accessors", layout.accessors, [&](const Accessor& accessor) { AccessorJson(json, accessor); });
  json.Key("asset").BeginObject();
  json.Key("generator").String("Brix");
  json.Key("version").String("2.0");
  json.EndObject();
  ArrayMember(json, "bufferViews", layout.views, [&](const View& view) { ViewJson(json, view); });
  if (!layout.buffer.empty()) {
    json.Key("buffers").BeginArray();
    json.BeginObject();
    json.Key("byteLength").Unsigned(layout.buffer.size());
    if (!binUri.empty()) json.Key("uri").String(binUri);
    json.EndObject();
    json.EndArray();
  }
  // Each material's image is a texture of its own.
  std::vector<int> textureOf;
  int textures = 0;
  for (const AssetMaterial& material : asset.materials) textureOf.push_back(material.image.empty() ? -1 : textures++);
  if (textures > 0) {
    json.Key("images").BeginArray();
    for (const AssetMaterial& material : asset.materials) {
      if (material.image.empty()) continue;
      json.BeginObject();
      json.Key("uri").String(Utf8Escaped(material.image));
      json.EndObject();
    }
    json.EndArray();
  }
  if (!asset.materials.empty()) {
    json.Key("materials").BeginArray();
    for (std::size_t m = 0; m < asset.materials.size(); ++m) MaterialJson(json, asset.materials[m], textureOf[m]);
    json.EndArray();
  }
  ArrayMember(json, "meshes", layout.meshes, [&](const LaidMesh& mesh) { MeshJson(json, mesh); });
  ArrayMember(json, "nodes", asset.nodes, [&](const AssetNode& node) {
    NodeJson(json, node, node.mesh >= 0 ? layout.meshIndex[std::size_t(node.mesh)] : -1);
  });
  json.Key("scene").Integer(0);
  json.Key("scenes").BeginArray();
  json.BeginObject();
  if (!asset.roots.empty()) Integers(json.Key("nodes"), asset.roots);
  json.EndObject();
  json.EndArray();
  if (textures > 0) {
    json.Key("textures").BeginArray();
    for (int t = 0; t < textures; ++t) {
      json.BeginObject();
      json.Key("source").Integer(t);
      json.EndObject();
    }
    json.EndArray();
  }
  json.EndObject();
  return json.Take();
}

// Fails, as Brix's glTF reader would refuse it, when a file of fileBytes
// bytes holding json could not be read back within its budget.
Outcome CheckReadable(const std::string& json, std::uint64_t fileBytes, const std::string& path) {
  const Outcome counts = CheckGltfCounts(json, std::size_t(std::min<std::uint64_t>(fileBytes, SIZE_MAX)));
  if (counts) return {};
  return Error::At(ErrorKind::TooLarge, path, "Brix could not read it back: " + counts.error().reason);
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
  const Layout layout = LayOut(asset);
  const std::vector<unsigned char>& data = layout.buffer;
  const std::string_view bin(reinterpret_cast<const char*>(data.data()), data.size());

  if (form == GltfForm::Binary) {
    // GLB: the header, the JSON chunk padded with blanks, the BIN chunk
    // (already a multiple of 4 bytes long).
    std::string text = DocumentJson(asset, layout, JsonText::Layout::Compact, {});
    text.resize((text.size() + 3) / 4 * 4, ' ');
    const std::uint64_t total = 12 + 8 + text.size() + (data.empty() ? 0 : 8 + data.size());
    if (total > UINT32_MAX) return Error::At(ErrorKind::TooLarge, path, "a GLB file holds at most 4 GiB");
    if (Outcome readable = CheckReadable(text, total, path); !readable) return readable;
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
  const std::string text =
      DocumentJson(asset, layout, JsonText::Layout::Indented, data.empty() ? "" : GltfUri(BaseName(binPath) + ".bin")) +
      "\n";
  if (Outcome readable = CheckReadable(text, text.size(), path); !readable) return readable;
  if (!data.empty())
    if (Outcome written = WriteWholeFileThrough(run, binPath, bin, FileMode::Binary); !written) return written;
  return WriteWholeFileThrough(run, path, text, FileMode::Binary);
}

}  // namespace brix
