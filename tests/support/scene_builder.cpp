#include "tests/support/scene_builder.h"

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace brix::test {

std::string SceneBuilder::MeshChunk(const MeshSpec& mesh) {
  ChunkWriter w;
  w.Begin(chunk::kNamedObject).Str(mesh.name).Begin(chunk::kTriMesh);
  if (mesh.writePoints) {
    w.Begin(chunk::kPoints).U16(static_cast<std::uint16_t>(mesh.points.size()));
    for (const Vector3& p : mesh.points) w.F32(p.x).F32(p.y).F32(p.z);
    w.End();
  }
  if (mesh.writeFaces) {
    w.Begin(chunk::kFaces).U16(static_cast<std::uint16_t>(mesh.faces.size()));
    for (const auto& f : mesh.faces) w.U16(f[0]).U16(f[1]).U16(f[2]).U16(7);
    for (const auto& [name, faces] : mesh.groups) {
      w.Begin(chunk::kMaterialGroup).Str(name).U16(static_cast<std::uint16_t>(faces.size()));
      for (std::uint16_t f : faces) w.U16(f);
      w.End();
    }
    w.End();
  }
  if (!mesh.texCoords.empty()) {
    w.Begin(chunk::kTexVerts).U16(static_cast<std::uint16_t>(mesh.texCoords.size()));
    for (const TexCoord& t : mesh.texCoords) w.F32(t.u).F32(t.v);
    w.End();
  }
  if (mesh.matrix) {
    w.Begin(chunk::kMeshMatrix);
    for (float f : *mesh.matrix) w.F32(f);
    w.End();
  }
  w.End().End();
  return w.bytes();
}

std::string SceneBuilder::MaterialChunk(const MaterialSpec& material) {
  ChunkWriter w;
  w.Begin(chunk::kMaterial).Begin(chunk::kMatName).Str(material.name).End();
  if (material.color24 || material.linColor24) {
    w.Begin(chunk::kDiffuse);
    if (material.color24) {
      w.Begin(chunk::kColor24);
      for (std::uint8_t b : *material.color24) w.U8(b);
      w.End();
    }
    if (material.linColor24) {
      w.Begin(chunk::kLinColor24);
      for (std::uint8_t b : *material.linColor24) w.U8(b);
      w.End();
    }
    w.End();
  }
  if (material.textureMap) {
    w.Begin(chunk::kTexMap).Begin(0x0030).U16(100).End();
    if (!material.textureMap->empty()) w.Begin(chunk::kMapName).Str(*material.textureMap).End();
    w.End();
  }
  w.End();
  return w.bytes();
}

std::string SceneBuilder::NodeChunk(const NodeSpec& node) {
  ChunkWriter w;
  w.Begin(node.kind);
  if (node.nodeId) w.Begin(chunk::kNodeId).U16(*node.nodeId).End();
  w.Begin(chunk::kNodeHeader).Str(node.name).U16(0).U16(0).U16(node.parentId).End();
  if (!node.instance.empty()) w.Begin(chunk::kInstanceName).Str(node.instance).End();
  w.Begin(chunk::kPivot).F32(0).F32(0).F32(0).End();
  w.End();
  return w.bytes();
}

SceneBuilder& SceneBuilder::Mesh(const MeshSpec& mesh) {
  meshObject_.push_back(objects_.size());
  objects_.push_back(MeshChunk(mesh));
  meshes_.push_back(mesh);
  instanceOf_.emplace_back();
  return *this;
}

SceneBuilder SceneBuilder::InFirstUseOrder() const {
  SceneBuilder copy = *this;
  for (std::size_t i = 0; i < meshes_.size(); ++i) {
    const MeshSpec& m = meshes_[i];
    MeshSpec& ordered = copy.meshes_[i];
    const bool uvs = m.texCoords.size() == m.points.size();
    std::vector<int> number(m.points.size(), -1);
    ordered.points.clear();
    ordered.texCoords.clear();
    for (auto& face : ordered.faces)
      for (std::uint16_t& k : face) {
        if (k >= m.points.size()) continue;
        if (number[k] < 0) {
          number[k] = int(ordered.points.size());
          ordered.points.push_back(m.points[k]);
          if (uvs) ordered.texCoords.push_back(m.texCoords[k]);
        }
        k = std::uint16_t(number[k]);
      }
    if (!uvs) ordered.texCoords = m.texCoords;
    copy.objects_[meshObject_[i]] = MeshChunk(ordered);
  }
  return copy;
}

SceneBuilder& SceneBuilder::Instance(const std::string& name, std::size_t of) {
  MeshSpec copy = meshes_.at(of);
  copy.name = name;
  Mesh(copy);
  instanceOf_.back() = instanceOf_.at(of).value_or(of);
  return *this;
}

SceneBuilder& SceneBuilder::Camera(const std::string& name) {
  ChunkWriter w;
  w.Begin(chunk::kNamedObject).Str(name).Begin(chunk::kCamera);
  for (int i = 0; i < 8; ++i) w.F32(float(i));
  w.End().End();
  objects_.push_back(w.bytes());
  return *this;
}

SceneBuilder& SceneBuilder::Light(const std::string& name) {
  ChunkWriter w;
  w.Begin(chunk::kNamedObject).Str(name).Begin(chunk::kLight).F32(1).F32(2).F32(3).End().End();
  objects_.push_back(w.bytes());
  return *this;
}

SceneBuilder& SceneBuilder::Material(const MaterialSpec& material) {
  objects_.push_back(MaterialChunk(material));
  materials_.push_back(material);
  return *this;
}

SceneBuilder& SceneBuilder::Node(const NodeSpec& node) {
  nodes_.push_back(NodeChunk(node));
  nodeSpecs_.push_back(node);
  return *this;
}

SceneBuilder& SceneBuilder::RawObject(const std::string& chunkBytes) {
  objects_.push_back(chunkBytes);
  raw_ = true;
  return *this;
}

SceneBuilder& SceneBuilder::WithoutKeyframer() {
  keyframer_ = false;
  return *this;
}

std::string SceneBuilder::Build(std::uint16_t topId) const {
  ChunkWriter w;
  w.Begin(topId).Begin(chunk::kVersion).U32(3).End();
  w.Begin(chunk::kMeshData).Begin(chunk::kMeshVersion).U32(3).End();
  for (const std::string& o : objects_) w.Raw(o);
  w.End();
  if (keyframer_) {
    w.Begin(chunk::kKeyframer);
    for (const std::string& n : nodes_) w.Raw(n);
    w.End();
  }
  w.End();
  return w.bytes();
}

MeshSpec BoxMesh(const std::string& name, Vector3 a, Vector3 b) {
  MeshSpec m;
  m.name = name;
  for (int i = 0; i < 8; ++i) m.points.push_back({(i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z});
  m.faces = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
             {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  return m;
}

MeshSpec TriangleMesh(const std::string& name, Vector3 a, Vector3 b, Vector3 c) {
  MeshSpec m;
  m.name = name;
  m.points = {a, b, c};
  m.faces = {{0, 1, 2}};
  return m;
}

MeshSpec QuadMesh(const std::string& name, std::array<Vector3, 4> points, std::array<std::uint16_t, 3> f0,
                  std::array<std::uint16_t, 3> f1) {
  MeshSpec m;
  m.name = name;
  m.points.assign(points.begin(), points.end());
  m.faces = {f0, f1};
  return m;
}

namespace {

// A path of the system from UTF-8 text (on Windows the narrow form of a
// path is the ANSI code page, not UTF-8).
std::filesystem::path SystemPath(const std::string& path) { return std::u8string(path.begin(), path.end()); }

}  // namespace

TempDir::TempDir() {
#ifdef _WIN32
  // No mkdtemp: a random name taken when free. "/"-separated, as the tests
  // write paths.
  std::random_device random;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const auto candidate = std::filesystem::temp_directory_path() / ("brix-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) path_ = candidate.generic_string() + "/";
  }
  if (path_.empty()) throw std::runtime_error("no temporary directory");
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "brix-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern + "/";
#endif
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(SystemPath(path_), std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(SystemPath(path_), ignored);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(SystemPath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(SystemPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) { return std::filesystem::exists(SystemPath(path)); }

std::string Utf16Text(const std::string& utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    unsigned unit = length == 1 ? lead : lead & (length == 2 ? 0x1Fu : 0x0Fu);
    for (std::size_t k = 1; k < length; ++k) unit = (unit << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    const char high = char(unit >> 8), low = char(unit & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
    i += length;
  }
  return out;
}

}  // namespace brix::test
