#include "scene/scene.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/host.h"
#include "common/number_format.h"
#include "scene/chunk_builder.h"
#include "scene/chunk_reader.h"
#include "scene/lib3ds_bridge.h"

namespace brix {

namespace id {
constexpr std::uint16_t kMain = 0x4D4D, kProject = 0xC23D, kMaterialLibrary = 0x3DAA;
constexpr std::uint16_t kMeshData = 0x3D3D, kNamedObject = 0x4000, kTriMesh = 0x4100, kPoints = 0x4110,
                        kFaces = 0x4120, kMaterialGroup = 0x4130, kTexVerts = 0x4140;
constexpr std::uint16_t kMaterial = 0xAFFF, kMatName = 0xA000, kDiffuse = 0xA020, kTexMap = 0xA200,
                        kMapName = 0xA300, kColor24 = 0x0011, kLinColor24 = 0x0012;
constexpr std::uint16_t kKeyframer = 0xB000, kAmbientNode = 0xB001, kObjectNode = 0xB002,
                        kSpotNode = 0xB007, kNodeHeader = 0xB010, kInstanceName = 0xB011, kNodeId = 0xB030;
}  // namespace id

namespace {

// Files above this size are refused rather than read into memory.
constexpr std::size_t kMaxFileSize = std::size_t(1) << 30;

struct MeshEntry {
  std::string name;
  ChunkSpan triMesh;
};

}  // namespace

struct Scene {
  std::string bytes;
  std::vector<MeshEntry> meshes;
  std::vector<ChunkSpan> materials;
  std::vector<ObjectNode> nodes;
};

namespace {

bool ReadWholeFile(int fd, std::string& bytes) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || info.st_size < 0 || std::size_t(info.st_size) > kMaxFileSize) return false;
  bytes.resize(std::size_t(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

bool ReadMeshData(Scene& scene, const ChunkSpan& meshData) {
  std::vector<ChunkSpan> children;
  if (!ReadChunkList(scene.bytes, meshData.dataBegin(), meshData.end, children)) return false;
  for (const ChunkSpan& child : children) {
    if (child.id == id::kMaterial) {
      scene.materials.push_back(child);
    } else if (child.id == id::kNamedObject) {
      ByteCursor cursor(scene.bytes, child.dataBegin(), child.end);
      std::string name = cursor.CString();
      std::vector<ChunkSpan> parts;
      if (!cursor.ok() || !ReadChunkList(scene.bytes, cursor.pos(), child.end, parts)) return false;
      if (const ChunkSpan* triMesh = FindChunk(parts, id::kTriMesh)) scene.meshes.push_back({name, *triMesh});
    }
  }
  return true;
}

struct NodeEntry {
  NodeRecord record;
  bool hasHeader = false;
};

bool ReadKeyframer(Scene& scene, const ChunkSpan& keyframer) {
  std::vector<ChunkSpan> children;
  if (!ReadChunkList(scene.bytes, keyframer.dataBegin(), keyframer.end, children)) return false;
  std::vector<NodeEntry> entries;
  for (const ChunkSpan& child : children) {
    if (child.id < id::kAmbientNode || child.id > id::kSpotNode) continue;
    std::vector<ChunkSpan> parts;
    if (!ReadChunkList(scene.bytes, child.dataBegin(), child.end, parts)) return false;
    const ChunkSpan* header = FindChunk(parts, id::kNodeHeader);
    if (!header) continue;  // a node without header has no name to give

    // Check every field before lib3ds sees the node, then hand it a chunk
    // with just those fields.
    ByteCursor h(scene.bytes, header->dataBegin(), header->end);
    std::string name = h.CString();
    h.Skip(3, 2);
    if (!h.ok() || name.size() > kLib3dsMaxName) return false;
    ChunkBuilder node;
    node.Begin(child.id);
    NodeEntry entry;
    entry.record.kind = child.id;
    if (const ChunkSpan* nodeId = FindChunk(parts, id::kNodeId)) {
      ByteCursor n(scene.bytes, nodeId->dataBegin(), nodeId->end);
      std::uint16_t value = n.U16();
      if (!n.ok()) return false;
      node.Begin(id::kNodeId).U16(value).End();
      entry.record.hasNodeId = true;
    }
    node.Begin(id::kNodeHeader).Raw(scene.bytes.data() + header->dataBegin(), name.size() + 7).End();
    if (child.id == id::kObjectNode) {
      if (const ChunkSpan* instance = FindChunk(parts, id::kInstanceName)) {
        ByteCursor i(scene.bytes, instance->dataBegin(), instance->end);
        std::string text = i.CString();
        if (!i.ok() || text.size() > kLib3dsMaxName) return false;
        node.Begin(id::kInstanceName).Str(text).End();
      }
    }
    node.End();
    if (!Lib3dsReadNode(node.bytes(), entry.record)) return false;
    entry.hasHeader = true;
    entries.push_back(std::move(entry));
  }

  for (const NodeEntry& entry : entries) {
    if (entry.record.kind != id::kObjectNode) continue;
    ObjectNode object{entry.record.name, {}};
    const NodeRecord& self = entry.record;
    if (self.hasNodeId && self.parentId != 0xFFFF) {
      for (const NodeEntry& other : entries) {
        const NodeRecord& parent = other.record;
        if (parent.kind == id::kAmbientNode || !parent.hasNodeId || parent.nodeId != self.parentId) continue;
        object.parentName = parent.name;
        if (parent.kind == id::kObjectNode && !parent.instance.empty())
          object.parentName += "." + parent.instance;
        break;
      }
    }
    scene.nodes.push_back(std::move(object));
  }
  return true;
}

bool ReadScene(Scene& scene) {
  const std::string& bytes = scene.bytes;
  if (bytes.size() < 6) return false;
  ChunkSpan top;
  ByteCursor peek(bytes, 0, bytes.size());
  std::uint16_t topId = peek.U16();
  if (topId != id::kMain && topId != id::kProject && topId != id::kMaterialLibrary) return true;
  if (!ReadChunkAt(bytes, 0, bytes.size(), top)) return false;
  std::vector<ChunkSpan> children;
  if (!ReadChunkList(bytes, top.dataBegin(), top.end, children)) return false;
  if (const ChunkSpan* meshData = FindChunk(children, id::kMeshData))
    if (!ReadMeshData(scene, *meshData)) return false;
  if (scene.materials.empty() && top.id == id::kMaterialLibrary)
    for (const ChunkSpan& child : children)
      if (child.id == id::kMaterial) scene.materials.push_back(child);
  if (const ChunkSpan* keyframer = FindChunk(children, id::kKeyframer))
    if (!ReadKeyframer(scene, *keyframer)) return false;
  return true;
}

void LogMalformed(const std::string& name, const std::string& why) {
  AppendLog("Mesh '" + name + "' is malformed: " + why + "\r\n");
}

// Checks a triangle mesh chunk and rebuilds it with only the point array,
// the face array with its material groups and the texture vertices, so that
// lib3ds cannot read past anything. Returns false with a log line naming the
// mesh when the chunk is malformed.
bool CheckMesh(const Scene& scene, const MeshEntry& entry, std::string& rebuilt, std::string& materialName) {
  const std::string& bytes = scene.bytes;
  if (entry.name.size() > kLib3dsMaxName) {
    LogMalformed(entry.name.substr(0, kLib3dsMaxName) + "...", "its name is longer than 63 characters");
    return false;
  }
  std::vector<ChunkSpan> parts;
  if (!ReadChunkList(bytes, entry.triMesh.dataBegin(), entry.triMesh.end, parts)) {
    LogMalformed(entry.name, "a chunk runs past its mesh");
    return false;
  }
  ChunkBuilder out;
  out.Begin(id::kTriMesh);

  std::uint16_t pointCount = 0;
  if (const ChunkSpan* points = FindChunk(parts, id::kPoints)) {
    ByteCursor c(bytes, points->dataBegin(), points->end);
    pointCount = c.U16();
    std::size_t data = c.pos();
    if (!c.Skip(pointCount, 12)) {
      LogMalformed(entry.name, "its point array holds fewer points than it counts");
      return false;
    }
    out.Begin(id::kPoints).Raw(bytes.data() + points->dataBegin(), data - points->dataBegin() + 12u * pointCount).End();
  }

  if (const ChunkSpan* faces = FindChunk(parts, id::kFaces)) {
    ByteCursor c(bytes, faces->dataBegin(), faces->end);
    std::uint16_t faceCount = c.U16();
    std::size_t faceData = c.pos();
    if (!c.Skip(faceCount, 8)) {
      LogMalformed(entry.name, "its face array holds fewer faces than it counts");
      return false;
    }
    ByteCursor f(bytes, faceData, c.pos());
    for (std::uint16_t i = 0; i < faceCount; ++i) {
      for (int k = 0; k < 3; ++k) {
        std::uint16_t index = f.U16();
        if (index >= pointCount) {
          LogMalformed(entry.name, "face " + FormatInt(i) + " uses vertex " + FormatInt(index) + " of " +
                                       FormatInt(pointCount));
          return false;
        }
      }
      f.U16();  // face flags
    }
    std::vector<ChunkSpan> groups;
    if (!ReadChunkList(bytes, c.pos(), faces->end, groups)) {
      LogMalformed(entry.name, "a chunk runs past its face array");
      return false;
    }
    out.Begin(id::kFaces).Raw(bytes.data() + faceData - 2, 2 + 8u * faceCount);
    bool first = true;
    for (const ChunkSpan& group : groups) {
      if (group.id != id::kMaterialGroup) continue;
      ByteCursor g(bytes, group.dataBegin(), group.end);
      std::string name = g.CString();
      std::uint16_t count = g.U16();
      std::size_t indexData = g.pos();
      if (!g.Skip(count, 2) || name.size() > kLib3dsMaxName) {
        LogMalformed(entry.name, "a material group cannot be read");
        return false;
      }
      ByteCursor gi(bytes, indexData, g.pos());
      for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t face = gi.U16();
        if (face >= faceCount) {
          LogMalformed(entry.name, "material group '" + name + "' uses face " + FormatInt(face) + " of " +
                                       FormatInt(faceCount));
          return false;
        }
      }
      if (first) materialName = name;
      first = false;
      out.Begin(id::kMaterialGroup).Str(name).Raw(bytes.data() + indexData - 2, 2 + 2u * count).End();
    }
    out.End();
  }

  if (const ChunkSpan* texVerts = FindChunk(parts, id::kTexVerts)) {
    ByteCursor c(bytes, texVerts->dataBegin(), texVerts->end);
    std::uint16_t count = c.U16();
    if (!c.Skip(count, 8)) {
      LogMalformed(entry.name, "its texture vertices are fewer than it counts");
      return false;
    }
    out.Begin(id::kTexVerts).Raw(bytes.data() + texVerts->dataBegin(), 2 + 8u * count).End();
  }
  out.End();
  rebuilt = out.bytes();
  return true;
}

// Checks a material entry whose name matched and rebuilds it with only its
// name, diffuse colours and first texture map name.
bool CheckMaterial(const Scene& scene, const std::vector<ChunkSpan>& parts, const std::string& name,
                   std::string& rebuilt) {
  const std::string& bytes = scene.bytes;
  if (name.size() > kLib3dsMaxName) return false;
  ChunkBuilder out;
  out.Begin(id::kMaterial).Begin(id::kMatName).Str(name).End();
  if (const ChunkSpan* diffuse = FindChunk(parts, id::kDiffuse)) {
    std::vector<ChunkSpan> colours;
    if (!ReadChunkList(bytes, diffuse->dataBegin(), diffuse->end, colours)) return false;
    out.Begin(id::kDiffuse);
    for (std::uint16_t kind : {id::kColor24, id::kLinColor24}) {
      if (const ChunkSpan* colour = FindChunk(colours, kind)) {
        if (colour->end - colour->dataBegin() < 3) return false;
        out.Begin(kind).Raw(bytes.data() + colour->dataBegin(), 3).End();
      }
    }
    out.End();
  }
  if (const ChunkSpan* map = FindChunk(parts, id::kTexMap)) {
    std::vector<ChunkSpan> mapParts;
    if (!ReadChunkList(bytes, map->dataBegin(), map->end, mapParts)) return false;
    out.Begin(id::kTexMap);
    if (const ChunkSpan* mapName = FindChunk(mapParts, id::kMapName)) {
      ByteCursor c(bytes, mapName->dataBegin(), mapName->end);
      std::string file = c.CString();
      if (!c.ok() || file.size() > kLib3dsMaxName) return false;
      out.Begin(id::kMapName).Str(file).End();
    }
    out.End();
  }
  out.End();
  rebuilt = out.bytes();
  return true;
}

}  // namespace

OpenResult OpenScene(const std::string& path, ScenePtr& scene) {
  scene.reset();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return OpenResult::OpenFailed;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return OpenResult::OpenFailed;
  }
  ScenePtr opened(new Scene);
  bool read = ReadWholeFile(fd, opened->bytes);
  ::close(fd);
  if (!read || !ReadScene(*opened)) return OpenResult::ReadFailed;
  scene = std::move(opened);
  return OpenResult::Ok;
}

void CloseScene(Scene* scene) { delete scene; }
void ReleaseMesh(SourceMesh* mesh) { delete mesh; }
void ReleaseMaterial(SourceMaterial* material) { delete material; }

int CountMeshes(const Scene& scene) { return static_cast<int>(scene.meshes.size()); }

FetchResult GetMesh(const Scene& scene, int index, SourceMeshPtr& mesh) {
  mesh.reset();
  if (index < 0 || std::size_t(index) >= scene.meshes.size()) return FetchResult::None;
  const MeshEntry& entry = scene.meshes[std::size_t(index)];
  std::string rebuilt, materialName;
  if (!CheckMesh(scene, entry, rebuilt, materialName)) return FetchResult::Failed;
  SourceMeshPtr result(new SourceMesh);
  result->name = entry.name;
  result->materialName = materialName;
  if (!Lib3dsReadMesh(rebuilt, entry.name, *result)) {
    LogMalformed(entry.name, "its triangle mesh cannot be read");
    return FetchResult::Failed;
  }
  mesh = std::move(result);
  return FetchResult::Ok;
}

FetchResult GetMaterial(const Scene& scene, std::string_view name, SourceMaterialPtr& material) {
  material.reset();
  for (const ChunkSpan& entry : scene.materials) {
    std::vector<ChunkSpan> parts;
    if (!ReadChunkList(scene.bytes, entry.dataBegin(), entry.end, parts)) continue;
    const ChunkSpan* nameChunk = FindChunk(parts, id::kMatName);
    if (!nameChunk) continue;
    ByteCursor c(scene.bytes, nameChunk->dataBegin(), nameChunk->end);
    std::string entryName = c.CString();
    if (!c.ok() || entryName != name) continue;
    std::string rebuilt;
    SourceMaterialPtr result(new SourceMaterial);
    if (!CheckMaterial(scene, parts, entryName, rebuilt) || !Lib3dsReadMaterial(rebuilt, *result))
      return FetchResult::Failed;
    material = std::move(result);
    return FetchResult::Ok;
  }
  return FetchResult::None;
}

std::vector<ObjectNode> ListObjectNodes(const Scene& scene) { return scene.nodes; }

}  // namespace brix
