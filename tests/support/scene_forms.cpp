// SceneBuilder::BuildAs: the builder's scene as glTF (JSON with a .bin, or
// binary), as Wavefront OBJ with its .mtl, and (scene_collada.cpp,
// scene_fbx.cpp) as Collada and ASCII FBX.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "tests/support/scene_builder.h"
#include "tests/support/scene_form_parts.h"

namespace brix::test {
namespace form_parts {

// The colour a 3DS reader takes from a material: 0x0012 over 0x0011, each
// byte divided by 255; black without either.
std::array<float, 3> Diffuse(const MaterialSpec& m) {
  const auto& bytes = m.linColor24 ? m.linColor24 : m.color24;
  if (!bytes) return {0, 0, 0};
  return {(*bytes)[0] / 255.0f, (*bytes)[1] / 255.0f, (*bytes)[2] / 255.0f};
}

// Coordinates of any other length count as none, so callers can pair texCoords with points by
// index. The empty check keeps a mesh with neither points nor coordinates from counting as mapped.
bool HasUVs(const MeshSpec& m) { return !m.texCoords.empty() && m.texCoords.size() == m.points.size(); }

// Later groups are ignored: the glTF and OBJ writers give a whole mesh this one material.
std::string FirstMaterial(const MeshSpec& m) { return m.groups.empty() ? std::string() : m.groups.front().first; }

// The parent mesh of each mesh (-1 for none), from the object nodes that
// name meshes, and the meshes in depth-first order of that tree, which must
// be the mesh order.
std::vector<int> Parents(const std::vector<MeshSpec>& meshes, const std::vector<NodeSpec>& nodes) {
  // Two meshes of the same name resolve to the first, so a later duplicate never gets a parent of
  // its own.
  auto meshNamed = [&](const std::string& name) {
    for (std::size_t i = 0; i < meshes.size(); ++i)
      if (meshes[i].name == name) return int(i);
    return -1;
  };
  std::vector<int> parents(meshes.size(), -1);
  for (const NodeSpec& node : nodes) {
    if (node.kind != chunk::kObjectNode) continue;
    const int self = meshNamed(node.name);
    // An object node that names no mesh is skipped, and 0xFFFF stands for no parent; either way
    // the entry stays at -1.
    if (self < 0 || node.parentId == 0xFFFF) continue;
    // The first node with the wanted id settles the matter, even when it is no mesh: a parent of
    // another kind, or one with an instance name, leaves this mesh a root.
    for (const NodeSpec& parent : nodes)
      if (parent.nodeId && *parent.nodeId == node.parentId) {
        if (parent.kind == chunk::kObjectNode && parent.instance.empty())
          parents[std::size_t(self)] = meshNamed(parent.name);
        break;
      }
  }
  std::vector<int> order;
  std::vector<int> stack;
  // Pushed from last to first, so that the lowest index is popped first. With roots 0 and 2 and
  // mesh 1 under 0, the stack starts as 2, 0; popping 0 pushes 1, and the order comes out as 0, 1,
  // 2.
  for (int i = int(meshes.size()) - 1; i >= 0; --i)
    if (parents[std::size_t(i)] < 0) stack.push_back(i);
  while (!stack.empty()) {
    const int at = stack.back();
    stack.pop_back();
    order.push_back(at);
    for (int i = int(meshes.size()) - 1; i >= 0; --i)
      if (parents[std::size_t(i)] == at) stack.push_back(i);
  }
  // With parents -1, -1, 0 the walk gives 0, 2, 1, and the second entry throws. The loop runs over
  // order, not meshes, because order may be shorter.
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] != int(i)) throw std::logic_error("the hierarchy's depth-first order is not the mesh order");
  // Meshes in a cycle hang from no root, so the walk never reaches them and order falls short. A
  // cycle among the first meshes already fails the check above, since later ones then take their
  // places.
  if (order.size() != meshes.size()) throw std::logic_error("the hierarchy has a cycle");
  return parents;
}

std::string Number(float f) {
  // Nine significant digits with sign, point and exponent, as in "-1.17549435e-38", need 15
  // characters and the terminator, so 32 is ample.
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(f));
  return text;
}

}  // namespace form_parts

namespace {

using nlohmann::json;
using namespace form_parts;

// The argument's type sets how many bytes are written, which is why callers cast to std::uint32_t
// where a field is four bytes wide. The bytes go out in the host's order, and glTF wants
// little-endian.
template <typename T>
void Append(std::string& out, T value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

// The JSON and the one buffer its views point into. MakeGltf leaves "buffers" out of root, because
// that entry differs between the two glTF forms; BuildAs adds it before the text is dumped.
struct Gltf {
  json root;
  std::string bin;
};

// A file name as a relative URI: every byte but the unreserved ones and "/"
// percent-encoded (a "\" as %5C, which the reader decodes back).
std::string UriOf(const std::string& name) {
  std::string uri;
  // Taken as unsigned char because std::isalnum is undefined for negative values, and so that a
  // byte above 0x7F prints as two hex digits. A space becomes %20.
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      uri += char(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

// A picture of one pixel, for the images a glTF scene names: a glTF image
// is a PNG or JPEG file that exists. The runs never read it.
const std::string kOnePixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02"
    "\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\x38\xb0\xa0\x01\x00\x04\x04\x01"
    "\xe1\x08\xb2\xa5\x67\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    69);

// Returns the index of the new view. The padding comes before the offset is read, so every view
// starts on a multiple of four: after the 6 index bytes of a single triangle, the next view starts
// at 8, not 6.
int AddView(Gltf& g, const std::string& data) {
  while (g.bin.size() % 4) g.bin += '\0';
  json view = {{"buffer", 0}, {"byteOffset", g.bin.size()}, {"byteLength", data.size()}};
  g.bin += data;
  g.root["bufferViews"].push_back(view);
  return int(g.root["bufferViews"].size()) - 1;
}

// Each accessor has a view to itself and so needs no byteOffset. The count is of whole elements:
// four VEC3 points give 4, not 12.
int AddAccessor(Gltf& g, const std::string& data, int componentType, std::size_t count, const char* type) {
  const int view = AddView(g, data);
  g.root["accessors"].push_back(
      {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
  return int(g.root["accessors"].size()) - 1;
}

// Writes exactly one node per mesh, in mesh order, so that a mesh's index is also its node's
// index; the parent links at the end rely on this. Meshes that are instances get a node but no
// geometry of their own.
Gltf MakeGltf(const std::vector<MeshSpec>& meshes, const std::vector<std::optional<std::size_t>>& instanceOf,
              const std::vector<MaterialSpec>& materials, const std::vector<NodeSpec>& nodes) {
  Gltf g;
  g.root["asset"] = {{"version", "2.0"}, {"generator", "Brix test fixture builder"}};
  std::map<std::string, int> materialIndex;
  for (const MaterialSpec& m : materials) {
    const std::array<float, 3> d = Diffuse(m);
    // metallicFactor is written out because glTF takes a missing one as 1, fully metallic.
    json pbr = {{"baseColorFactor", {double(d[0]), double(d[1]), double(d[2]), 1.0}}, {"metallicFactor", 0.0}};
    if (m.textureMap && !m.textureMap->empty()) {
      g.root["images"].push_back({{"uri", UriOf(*m.textureMap)}});
      g.root["textures"].push_back({{"source", g.root["images"].size() - 1}});
      pbr["baseColorTexture"] = {{"index", g.root["textures"].size() - 1}};
    }
    g.root["materials"].push_back({{"name", m.name}, {"pbrMetallicRoughness", pbr}});
    // emplace keeps the first entry, so of two materials with one name the meshes use the earlier.
    materialIndex.emplace(m.name, int(g.root["materials"].size()) - 1);
  }
  const std::vector<int> parents = Parents(meshes, nodes);
  std::vector<std::size_t> gltfMesh;  // of each mesh
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    const MeshSpec& m = meshes[i];
    if (!m.writePoints || !m.writeFaces || m.faces.empty())
      throw std::logic_error("glTF holds no mesh without points or faces");
    json node = json::object();
    if (!m.name.empty()) node["name"] = m.name;
    if (instanceOf[i]) {
      // An instance must come after the mesh it repeats, since gltfMesh holds only the entries
      // made so far. If mesh 2 repeats mesh 0, gltfMesh runs 0, 1, 0, and the next mesh with
      // geometry gets 2.
      gltfMesh.push_back(gltfMesh[*instanceOf[i]]);
      node["mesh"] = gltfMesh.back();
      g.root["nodes"].push_back(node);
      continue;
    }
    std::string positions, uvs, indexes;
    // Turns the builder's z up into glTF's y up: (1, 2, 3) becomes (1, 3, -2). This is a rotation,
    // not a mirroring, so the faces keep their winding.
    for (const Vector3& p : m.points) {
      Append(positions, p.x);
      Append(positions, p.z);
      Append(positions, -p.y);
    }
    json attributes = {{"POSITION", AddAccessor(g, positions, 5126, m.points.size(), "VEC3")}};
    // glTF asks every position accessor for its bounds.
    std::array<float, 3> lo = {FLT_MAX, FLT_MAX, FLT_MAX}, hi = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // The bounds are taken from the turned coordinates, as they must match the stored ones; the y
    // bounds come from the builder's z.
    for (const Vector3& p : m.points) {
      const std::array<float, 3> c = {p.x, p.z, -p.y};
      for (std::size_t k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], c[k]);
        hi[k] = std::max(hi[k], c[k]);
      }
    }
    // This reference points into the accessors array, so it must not be used after the next
    // AddAccessor, whose push may move the elements.
    json& bounded = g.root["accessors"][std::size_t(attributes["POSITION"].get<int>())];
    bounded["min"] = {double(lo[0]), double(lo[1]), double(lo[2])};
    bounded["max"] = {double(hi[0]), double(hi[1]), double(hi[2])};
    // A mesh painted with a texture map has coordinates, as glTF asks:
    // (0, 0) in glTF's convention where it has none, which reads as none.
    bool mapped = false;
    for (const MaterialSpec& material : materials)
      mapped = mapped || (material.name == FirstMaterial(m) && material.textureMap && !material.textureMap->empty());
    if (HasUVs(m)) {
      // glTF counts v from the top of the picture and the builder from the bottom, so 0.25 is
      // stored as 0.75.
      for (const TexCoord& t : m.texCoords) {
        Append(uvs, t.u);
        Append(uvs, float(1.0 - double(t.v)));
      }
      attributes["TEXCOORD_0"] = AddAccessor(g, uvs, 5126, m.texCoords.size(), "VEC2");
    } else if (mapped) {
      for (std::size_t k = 0; k < 2 * m.points.size(); ++k) Append(uvs, 0.0f);
      attributes["TEXCOORD_0"] = AddAccessor(g, uvs, 5126, m.points.size(), "VEC2");
    }
    // Indexes are 16 bits wide, which matches component type 5123, unsigned short; each face adds
    // three to the count.
    for (const auto& f : m.faces)
      for (std::uint16_t k : f) Append(indexes, k);
    json primitive = {{"attributes", attributes},
                      {"indices", AddAccessor(g, indexes, 5123, 3 * m.faces.size(), "SCALAR")}};
    // A mesh whose group names no known material gets no "material" entry and falls to glTF's
    // default one.
    if (auto found = materialIndex.find(FirstMaterial(m)); found != materialIndex.end())
      primitive["material"] = found->second;
    json mesh = {{"primitives", {primitive}}};
    if (!m.name.empty()) mesh["name"] = m.name + "-mesh";
    // The size before the push is the new mesh's index; for the first mesh "meshes" is still null,
    // which counts as size 0.
    gltfMesh.push_back(g.root["meshes"].size());
    g.root["meshes"].push_back(mesh);
    node["mesh"] = gltfMesh.back();
    g.root["nodes"].push_back(node);
  }
  // Starts as an array so that a scene without meshes writes [] rather than null.
  json roots = json::array();
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    if (parents[i] < 0) roots.push_back(i);
    else g.root["nodes"][std::size_t(parents[i])]["children"].push_back(i);
  }
  g.root["scenes"] = {{{"nodes", roots}}};
  g.root["scene"] = 0;
  return g;
}

// OBJ has neither a hierarchy nor instances, so neither is passed in: each mesh stands at the top
// level, and an instance's points and faces are written out again.
void MakeObj(const std::vector<MeshSpec>& meshes, const std::vector<MaterialSpec>& materials,
             const std::string& baseName, std::string& obj, std::string& mtl) {
  obj = "# Brix test fixture builder\n";
  if (!materials.empty()) obj += "mtllib " + baseName + ".mtl\n";
  // OBJ numbers points and texture vertices through the whole file, so these count what earlier
  // meshes wrote.
  std::size_t points = 0, texVerts = 0;
  bool used = false;
  for (const MeshSpec& m : meshes) {
    if (!m.writePoints || !m.writeFaces || m.faces.empty())
      throw std::logic_error("OBJ holds no mesh without points or faces");
    // A nameless mesh after the first opens a new group, or its faces would join the object before
    // it.
    if (!m.name.empty()) obj += "o " + m.name + "\n";
    else if (&m != &meshes.front()) obj += "g \n";
    for (const Vector3& p : m.points) obj += "v " + Number(p.x) + " " + Number(p.z) + " " + Number(-p.y) + "\n";
    const bool uvs = HasUVs(m);
    // Unlike in glTF, v is written as it is, since OBJ also counts it from the bottom.
    if (uvs)
      for (const TexCoord& t : m.texCoords) obj += "vt " + Number(t.u) + " " + Number(t.v) + "\n";
    bool known = false;
    for (const MaterialSpec& material : materials) known = known || material.name == FirstMaterial(m);
    // A material stays in use until the next "usemtl"; one naming no
    // material ends it.
    if (known || used) obj += "usemtl " + (known ? FirstMaterial(m) : std::string()) + "\n";
    // After a mesh with a material, the first mesh without one writes an empty "usemtl" and the
    // next such mesh writes none.
    used = known;
    for (const auto& f : m.faces) {
      obj += "f";
      for (std::uint16_t k : f) {
        // Numbers start at 1, and the two counts can drift apart: after a mesh of 4 points without
        // coordinates, the first corner of a mapped mesh reads "5/1".
        const std::string v = std::to_string(points + k + 1);
        obj += " " + v + (uvs ? "/" + std::to_string(texVerts + k + 1) : "");
      }
      obj += "\n";
    }
    points += m.points.size();
    if (uvs) texVerts += m.texCoords.size();
  }
  mtl.clear();
  for (const MaterialSpec& m : materials) {
    const std::array<float, 3> d = Diffuse(m);
    mtl += "newmtl " + m.name + "\nKd " + Number(d[0]) + " " + Number(d[1]) + " " + Number(d[2]) + "\n";
    if (m.textureMap && !m.textureMap->empty()) mtl += "map_Kd " + *m.textureMap + "\n";
    mtl += "\n";
  }
}

// Packs the JSON and the buffer as two chunks, each padded to a multiple of four: the text with
// spaces, which JSON ignores, the buffer with zeros. root must already hold its "buffers" entry.
std::string Glb(const Gltf& g) {
  std::string text = g.root.dump();
  while (text.size() % 4) text += ' ';
  std::string bin = g.bin;
  while (bin.size() % 4) bin += '\0';
  std::string out = "glTF";
  Append(out, std::uint32_t(2));
  // The total covers the 12-byte header and an 8-byte header per chunk: 100 bytes of text and 40
  // of buffer give 168. The chunk lengths include the padding.
  Append(out, std::uint32_t(12 + 8 + text.size() + 8 + bin.size()));
  Append(out, std::uint32_t(text.size()));
  // In little-endian order these bytes spell "JSON", and the later type "BIN" with a zero byte.
  Append(out, std::uint32_t(0x4E4F534A));
  out += text;
  Append(out, std::uint32_t(bin.size()));
  Append(out, std::uint32_t(0x004E4942));
  out += bin;
  return out;
}

}  // namespace

std::string ExtensionOf(SceneForm form) {
  switch (form) {
    case SceneForm::ThreeDs: return ".3ds";
    case SceneForm::Gltf: return ".gltf";
    case SceneForm::Glb: return ".glb";
    case SceneForm::Obj: return ".obj";
    case SceneForm::Collada: return ".dae";
    case SceneForm::Fbx: return ".fbx";
  }
  return {};
}

// The scene file itself comes first in each result, with its companions after it; WriteSceneFiles
// returns the path of that first entry.
std::vector<SceneFile> SceneBuilder::BuildAs(SceneForm form, const std::string& baseName) const {
  const std::string name = baseName + ExtensionOf(form);
  if (form == SceneForm::ThreeDs) return {{name, Build()}};
  if (raw_) throw std::logic_error("a raw chunk has no other form");
  if (form == SceneForm::Collada) return {{name, MakeCollada(meshes_, instanceOf_, materials_, nodeSpecs_)}};
  if (form == SceneForm::Fbx) return {{name, MakeFbx(meshes_, instanceOf_, materials_, nodeSpecs_)}};
  if (form == SceneForm::Obj) {
    std::string obj, mtl;
    MakeObj(meshes_, materials_, baseName, obj, mtl);
    // Without materials the OBJ text has no "mtllib" line, so no .mtl goes with it.
    if (materials_.empty()) return {{name, obj}};
    return {{name, obj}, {baseName + ".mtl", mtl}};
  }
  Gltf g = MakeGltf(meshes_, instanceOf_, materials_, nodeSpecs_);
  std::vector<SceneFile> files;
  if (form == SceneForm::Glb) {
    // A buffer without a "uri" means the binary chunk. Its length is the unpadded one; glTF lets
    // the chunk be up to three bytes longer.
    g.root["buffers"] = {{{"byteLength", g.bin.size()}}};
    files = {{name, Glb(g)}};
  } else {
    g.root["buffers"] = {{{"uri", baseName + ".bin"}, {"byteLength", g.bin.size()}}};
    files = {{name, g.root.dump(1)}, {baseName + ".bin", g.bin}};
  }
  // The images beside the scene, where their names name a file there.
  for (const MaterialSpec& m : materials_)
    if (m.textureMap && !m.textureMap->empty() && m.textureMap->find('/') == std::string::npos)
      files.push_back({*m.textureMap, kOnePixelPng});
  return files;
}

// Gives points and coordinates in the builder's own axes, with no turn and no flipped v, whatever
// form the scene is written in. It throws for the same hierarchies that Parents refuses.
std::string SceneBuilder::Describe() const {
  const std::vector<int> parents = Parents(meshes_, nodeSpecs_);
  json root = {{"meshes", json::array()}, {"materials", json::array()}};
  for (std::size_t i = 0; i < meshes_.size(); ++i) {
    const MeshSpec& m = meshes_[i];
    json points = json::array(), faces = json::array(), uvs = json::array();
    for (const Vector3& p : m.points) points.push_back({double(p.x), double(p.y), double(p.z)});
    for (const auto& f : m.faces) faces.push_back({f[0], f[1], f[2]});
    if (HasUVs(m))
      for (const TexCoord& t : m.texCoords) uvs.push_back({double(t.u), double(t.v)});
    json mesh = {{"name", m.name},   {"points", points}, {"faces", faces}, {"uvs", uvs}, {"material", FirstMaterial(m)},
                 {"parent", nullptr}};
    // The parent is given by name, not index, and stays null for a root.
    if (parents[i] >= 0) mesh["parent"] = meshes_[std::size_t(parents[i])].name;
    root["meshes"].push_back(mesh);
  }
  for (const MaterialSpec& m : materials_) {
    const std::array<float, 3> d = Diffuse(m);
    json material = {{"name", m.name}, {"diffuse", {double(d[0]), double(d[1]), double(d[2])}}, {"texture", nullptr}};
    if (m.textureMap && !m.textureMap->empty()) material["texture"] = *m.textureMap;
    root["materials"].push_back(material);
  }
  return root.dump(1);
}

// The names are joined without a separator, so directory must end in one. files must not be empty,
// as its first entry is the path returned.
std::string WriteSceneFiles(const std::string& directory, const std::vector<SceneFile>& files) {
  for (const SceneFile& file : files) WriteBytes(directory + file.name, file.bytes);
  return directory + files.front().name;
}

}  // namespace brix::test
