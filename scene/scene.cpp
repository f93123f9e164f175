#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "common/bytes.h"
#include "common/display_text.h"
#include "common/number_format.h"
#include "common/read_file.h"
#include "common/run_context.h"
#include "scene/assimp/assimp_scene.h"
#include "scene/3ds/chunk_reader.h"
#include "scene/decoded_scene.h"
#include "scene/gltf/gltf_scene.h"
#include "scene/obj/obj_scene.h"
#include "scene/scene_format.h"

namespace brix {

namespace id {
constexpr std::uint16_t kMain = 0x4D4D, kProject = 0xC23D, kMaterialLibrary = 0x3DAA;
constexpr std::uint16_t kMeshData = 0x3D3D, kNamedObject = 0x4000, kTriMesh = 0x4100, kPoints = 0x4110, kFaces = 0x4120,
                        kMaterialGroup = 0x4130, kTexVerts = 0x4140;
constexpr std::uint16_t kMaterial = 0xAFFF, kMatName = 0xA000, kDiffuse = 0xA020, kTexMap = 0xA200, kMapName = 0xA300,
                        kColor24 = 0x0011, kLinColor24 = 0x0012;
constexpr std::uint16_t kKeyframer = 0xB000, kAmbientNode = 0xB001, kObjectNode = 0xB002, kSpotNode = 0xB007,
                        kNodeHeader = 0xB010, kInstanceName = 0xB011, kNodeId = 0xB030;
}  // namespace id

namespace {

// Files above this size are refused rather than read into memory.
constexpr std::size_t kMaxFileSize = std::size_t(1) << 30;

// The names below point into Scene::bytes, which never changes once read.
struct MeshEntry {
  std::string_view name;
  ChunkSpan triMesh;
};

struct MaterialEntry {
  std::string_view name;  // its first 0xA000
  ChunkSpan entry;        // the material entry 0xAFFF
};

// What the hierarchy needs of one keyframer node.
struct NodeRecord {
  std::uint16_t kind = 0;  // 0xB001 to 0xB007
  std::string name;        // of the node header
  std::uint16_t parentId = 0xFFFF;
  bool hasNodeId = false;
  std::uint16_t nodeId = 0;
  std::string instance;  // of an object node; empty without 0xB011
};

}  // namespace

struct Scene {
  FileBytes file;          // the whole file
  std::string_view bytes;  // over file
  std::vector<MeshEntry> meshes;
  // Sorted by name, file order kept among equal names, so that a lookup
  // finds the first entry of a name without a scan of every material.
  std::vector<MaterialEntry> materials;
  std::vector<ObjectNode> nodes;
  // What another reader than the 3DS one decoded, when the file is no 3DS
  // scene; the fields above are then unused.
  std::unique_ptr<DecodedScene> decoded;
  std::string path;        // as OpenScene was given it
  double unitScale = 1.0;  // as at OpenScene
};

namespace {

// A material entry that can be found by name: its child list is sound and
// its first 0xA000 holds a terminated name. Other entries can match no name.
void AddMaterial(Scene& scene, const ChunkSpan& entry) {
  std::optional<ChunkSpan> nameChunk;
  if (!ForEachChunk(scene.bytes, entry.dataBegin(), entry.end,
                    [&](const ChunkSpan& c) {
                      KeepFirst(nameChunk, c, id::kMatName);
                      return true;
                    }) ||
      !nameChunk)
    return;
  ByteCursor c(scene.bytes, nameChunk->dataBegin(), nameChunk->end);
  std::string name = c.CString();
  if (!c.ok()) return;
  scene.materials.push_back({scene.bytes.substr(nameChunk->dataBegin(), name.size()), entry});
}

bool ReadMeshData(Scene& scene, const ChunkSpan& meshData, bool& sawMaterial) {
  const std::string_view bytes = scene.bytes;
  return ForEachChunk(bytes, meshData.dataBegin(), meshData.end, [&](const ChunkSpan& child) {
    if (child.id == id::kMaterial) {
      sawMaterial = true;
      AddMaterial(scene, child);
    } else if (child.id == id::kNamedObject) {
      ByteCursor cursor(bytes, child.dataBegin(), child.end);
      std::string name = cursor.CString();
      if (!cursor.ok()) return false;
      std::optional<ChunkSpan> triMesh;
      if (!ForEachChunk(bytes, cursor.pos(), child.end, [&](const ChunkSpan& part) {
            KeepFirst(triMesh, part, id::kTriMesh);
            return true;
          }))
        return false;
      if (triMesh) scene.meshes.push_back({bytes.substr(child.dataBegin(), name.size()), *triMesh});
    }
    return true;
  });
}

// Decodes one keyframer node from its first node id, node header (object
// name, two flag words, parent id) and, for an object node, instance name.
// A node without header has no name and is left out.
bool ReadNode(const Scene& scene, const ChunkSpan& chunk, std::vector<NodeRecord>& records) {
  const std::string_view bytes = scene.bytes;
  std::optional<ChunkSpan> header, nodeId, instance;
  if (!ForEachChunk(bytes, chunk.dataBegin(), chunk.end, [&](const ChunkSpan& part) {
        KeepFirst(header, part, id::kNodeHeader);
        KeepFirst(nodeId, part, id::kNodeId);
        KeepFirst(instance, part, id::kInstanceName);
        return true;
      }))
    return false;
  if (!header) return true;

  NodeRecord record;
  record.kind = chunk.id;
  ByteCursor h(bytes, header->dataBegin(), header->end);
  record.name = h.CString();
  h.Skip(2, 2);  // the two flag words
  record.parentId = h.U16();
  if (!h.ok() || record.name.size() > kMaxSceneNameLength) return false;
  if (nodeId) {
    ByteCursor n(bytes, nodeId->dataBegin(), nodeId->end);
    record.nodeId = n.U16();
    if (!n.ok()) return false;
    record.hasNodeId = true;
  }
  if (chunk.id == id::kObjectNode && instance) {
    ByteCursor i(bytes, instance->dataBegin(), instance->end);
    record.instance = i.CString();
    if (!i.ok() || record.instance.size() > kMaxSceneNameLength) return false;
  }
  records.push_back(std::move(record));
  return true;
}

bool ReadKeyframer(Scene& scene, const ChunkSpan& keyframer) {
  std::vector<NodeRecord> records;
  if (!ForEachChunk(scene.bytes, keyframer.dataBegin(), keyframer.end, [&](const ChunkSpan& child) {
        if (child.id < id::kAmbientNode || child.id > id::kSpotNode) return true;
        return ReadNode(scene, child, records);
      }))
    return false;

  // The first node of the six parent kinds (not ambient) that holds each id.
  // A table instead of a search per node keeps a keyframer of many thousand
  // nodes linear; no recursion, so a node that names itself or a cycle as
  // its parent is harmless.
  constexpr std::size_t kNone = SIZE_MAX;
  std::vector<std::size_t> byId(records.empty() ? 0 : 0x10000, kNone);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const NodeRecord& r = records[i];
    if (r.kind != id::kAmbientNode && r.hasNodeId && byId[r.nodeId] == kNone) byId[r.nodeId] = i;
  }
  for (const NodeRecord& self : records) {
    if (self.kind != id::kObjectNode) continue;
    ObjectNode object{self.name, {}};
    if (self.hasNodeId && self.parentId != 0xFFFF && byId[self.parentId] != kNone) {
      const NodeRecord& parent = records[byId[self.parentId]];
      object.parentName = parent.name;
      if (parent.kind == id::kObjectNode && !parent.instance.empty()) object.parentName += "." + parent.instance;
    }
    scene.nodes.push_back(std::move(object));
  }
  return true;
}

bool ReadScene(Scene& scene) {
  const std::string_view bytes = scene.bytes;
  if (bytes.size() < 6) return false;
  ByteCursor peek(bytes, 0, bytes.size());
  std::uint16_t topId = peek.U16();
  if (topId != id::kMain && topId != id::kProject && topId != id::kMaterialLibrary) return true;
  ChunkSpan top;
  if (!ReadChunkAt(bytes, 0, bytes.size(), top)) return false;
  std::optional<ChunkSpan> meshData, keyframer;
  if (!ForEachChunk(bytes, top.dataBegin(), top.end, [&](const ChunkSpan& c) {
        KeepFirst(meshData, c, id::kMeshData);
        KeepFirst(keyframer, c, id::kKeyframer);
        return true;
      }))
    return false;
  bool sawMaterial = false;
  if (meshData && !ReadMeshData(scene, *meshData, sawMaterial)) return false;
  if (!sawMaterial && top.id == id::kMaterialLibrary)
    ForEachChunk(bytes, top.dataBegin(), top.end, [&](const ChunkSpan& c) {
      if (c.id == id::kMaterial) AddMaterial(scene, c);
      return true;
    });
  std::stable_sort(scene.materials.begin(), scene.materials.end(),
                   [](const MaterialEntry& a, const MaterialEntry& b) { return a.name < b.name; });
  if (keyframer && !ReadKeyframer(scene, *keyframer)) return false;
  return true;
}

// A mesh that cannot be used: why, naming it as the log shows it.
Error MeshError(const Scene& scene, std::string_view name, std::string why) {
  Error error = Error::At(ErrorKind::Malformed, scene.path, std::move(why));
  error.place = ErrorPlace::Mesh;
  error.name = std::string(name);
  return error;
}

// Checks a triangle mesh chunk and decodes its first point array, face array
// (with the name of its first material group) and texture vertices. Every
// count is checked against its chunk and every face index against the point
// count before anything is decoded; the mesh matrix is not read. A
// malformed chunk gives an error naming the mesh.
Outcome DecodeMesh(const Scene& scene, const MeshEntry& entry, SourceMesh& mesh) {
  const std::string_view bytes = scene.bytes;
  if (entry.name.size() > kMaxSceneNameLength)
    return MeshError(scene, std::string(entry.name.substr(0, kMaxSceneNameLength)) + "...",
                     "its name is longer than 63 characters");
  std::optional<ChunkSpan> points, faces, texVerts;
  if (!ForEachChunk(bytes, entry.triMesh.dataBegin(), entry.triMesh.end, [&](const ChunkSpan& c) {
        KeepFirst(points, c, id::kPoints);
        KeepFirst(faces, c, id::kFaces);
        KeepFirst(texVerts, c, id::kTexVerts);
        return true;
      }))
    return MeshError(scene, entry.name, "a chunk runs past its mesh");
  std::uint16_t pointCount = 0;
  if (points) {
    ByteCursor c(bytes, points->dataBegin(), points->end);
    pointCount = c.U16();
    if (!c.Skip(pointCount, 12))
      return MeshError(scene, entry.name, "its point array holds fewer points than it counts");
    const auto* point = reinterpret_cast<const unsigned char*>(bytes.data() + points->dataBegin() + 2);
    mesh.vertices.resize(pointCount);
    for (Vector3& v : mesh.vertices) {
      v = {LoadF32LE(point), LoadF32LE(point + 4), LoadF32LE(point + 8)};
      point += 12;
    }
  }

  if (faces) {
    ByteCursor c(bytes, faces->dataBegin(), faces->end);
    std::uint16_t faceCount = c.U16();
    std::size_t faceData = c.pos();
    if (!c.Skip(faceCount, 8)) return MeshError(scene, entry.name, "its face array holds fewer faces than it counts");
    // The faces are known to fit: decode their indexes straight from the bytes.
    const auto* corner = reinterpret_cast<const unsigned char*>(bytes.data() + faceData);
    mesh.faces.resize(faceCount);
    for (std::uint16_t i = 0; i < faceCount; ++i, corner += 8) {  // three indexes and the flags
      for (int k = 0; k < 3; ++k) {
        const std::uint16_t index = LoadU16LE(corner + 2 * k);
        if (index >= pointCount)
          return MeshError(
              scene, entry.name,
              "face " + FormatInt(i) + " uses vertex " + FormatInt(index) + " of " + FormatInt(pointCount));
        mesh.faces[i].indices[k] = index;
      }
    }
    bool first = true;
    std::optional<Error> groupError;
    bool groupsOk = ForEachChunk(bytes, c.pos(), faces->end, [&](const ChunkSpan& group) {
      if (group.id != id::kMaterialGroup) return true;
      ByteCursor g(bytes, group.dataBegin(), group.end);
      std::string name = g.CString();
      std::uint16_t count = g.U16();
      std::size_t indexData = g.pos();
      if (!g.Skip(count, 2) || name.size() > kMaxSceneNameLength) {
        groupError = MeshError(scene, entry.name, "a material group cannot be read");
        return false;
      }
      const auto* indexes = reinterpret_cast<const unsigned char*>(bytes.data() + indexData);
      for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t face = LoadU16LE(indexes + 2 * i);
        if (face >= faceCount) {
          groupError = MeshError(scene, entry.name,
                                 "material group '" + DisplayText(name) + "' uses face " + FormatInt(face) + " of " +
                                     FormatInt(faceCount));
          return false;
        }
      }
      if (first) mesh.materialName = name;
      first = false;
      return true;
    });
    if (!groupsOk) return groupError ? *groupError : MeshError(scene, entry.name, "a chunk runs past its face array");
  }

  if (texVerts) {
    ByteCursor c(bytes, texVerts->dataBegin(), texVerts->end);
    std::uint16_t count = c.U16();
    if (!c.Skip(count, 8)) return MeshError(scene, entry.name, "its texture vertices are fewer than it counts");
    const auto* texel = reinterpret_cast<const unsigned char*>(bytes.data() + texVerts->dataBegin() + 2);
    mesh.texCoords.resize(count);
    for (TexCoord& t : mesh.texCoords) {
      t = {LoadF32LE(texel), LoadF32LE(texel + 4)};
      texel += 8;
    }
  }
  return {};
}

// Decodes a material entry: its name, the diffuse colour of its first 0xA020
// and the map name of its first 0xA200. Every chunk it reads is checked;
// one that is short or malformed fails the material.
bool DecodeMaterial(const Scene& scene, const MaterialEntry& entry, SourceMaterial& material) {
  const std::string_view bytes = scene.bytes;
  if (entry.name.size() > kMaxSceneNameLength) return false;
  std::optional<ChunkSpan> diffuse, map;
  if (!ForEachChunk(bytes, entry.entry.dataBegin(), entry.entry.end, [&](const ChunkSpan& c) {
        KeepFirst(diffuse, c, id::kDiffuse);
        KeepFirst(map, c, id::kTexMap);
        return true;
      }))
    return false;
  material.name = std::string(entry.name);
  if (diffuse) {
    std::optional<ChunkSpan> colour, linearColour;
    if (!ForEachChunk(bytes, diffuse->dataBegin(), diffuse->end, [&](const ChunkSpan& c) {
          KeepFirst(colour, c, id::kColor24);
          KeepFirst(linearColour, c, id::kLinColor24);
          return true;
        }))
      return false;
    // The first of each kind; the linear 0x0012 is taken over the gamma
    // corrected 0x0011 in whichever order they are stored. Each is checked.
    for (const std::optional<ChunkSpan>& chunk : {colour, linearColour}) {
      if (!chunk) continue;
      if (chunk->end - chunk->dataBegin() < 3) return false;
      const auto* level = reinterpret_cast<const unsigned char*>(bytes.data() + chunk->dataBegin());
      for (int k = 0; k < 3; ++k) material.diffuse[k] = float(level[k]) / 255.0f;
    }
  }
  if (map) {
    std::optional<ChunkSpan> mapName;
    if (!ForEachChunk(bytes, map->dataBegin(), map->end, [&](const ChunkSpan& c) {
          KeepFirst(mapName, c, id::kMapName);
          return true;
        }))
      return false;
    if (mapName) {
      ByteCursor c(bytes, mapName->dataBegin(), mapName->end);
      material.textureMap = c.CString();
      if (!c.ok() || material.textureMap.size() > kMaxSceneNameLength) return false;
    }
  }
  return true;
}

}  // namespace

namespace {

// Reads the scene of the file read as path.
Outcome SceneFromFile(const RunContext& run, const std::string& path, Result<FileBytes> read, ScenePtr& scene) {
  scene.reset();
  ScenePtr opened(new Scene);
  opened->path = path;
  opened->unitScale = run.scene.unitScale;
  if (!read) return read.error();
  opened->file = std::move(read).value();
  opened->bytes = opened->file.view();
  const SceneFormat format = DetectSceneFormat(path, opened->bytes);
  if (format == SceneFormat::Unknown && !UnreadSceneFormat(opened->bytes).empty())
    return Error::At(ErrorKind::Malformed, path,
                     "it is a scene of the " + std::string(UnreadSceneFormat(opened->bytes)) +
                         " format, which Brix does not read: export it as glTF, FBX, Collada, OBJ or 3DS");
  if (format == SceneFormat::Unknown)
    return Error::At(
        ErrorKind::Malformed, path,
        opened->bytes.empty() ? "it is empty"
        : AssimpScenesRead()  ? "it is none of the scene formats Brix reads (3DS, glTF 2.0, OBJ, FBX, Collada)"
                              : "it is none of the scene formats Brix reads (3DS, glTF 2.0, OBJ)");
  if (format == SceneFormat::ThreeDs) {
    // The 3DS reader gives no reason: its chunk structure is all there is.
    if (!ReadScene(*opened)) return Error::At(ErrorKind::Malformed, path, "");
  } else {
    auto decoded = std::make_unique<DecodedScene>();
    Outcome result =
        format == SceneFormat::Obj ? ReadObjScene(run, path, std::move(opened->file), *decoded)
        : format == SceneFormat::Fbx || format == SceneFormat::Collada
            ? ReadAssimpScene(run, path, opened->bytes, format, *decoded)
            : ReadGltfScene(run, path, std::move(opened->file), format == SceneFormat::GltfBinary, *decoded);
    if (!result) return result;
    opened->file = FileBytes{};
    opened->bytes = {};
    opened->decoded = std::move(decoded);
  }
  scene = std::move(opened);
  RecordSceneRead(run, path);
  return {};
}

}  // namespace

Outcome OpenScene(const RunContext& run, const std::string& path, ScenePtr& scene) {
  scene.reset();
  return SceneFromFile(run, path, ReadFileBytes(path, kMaxFileSize, run.workers), scene);
}

Outcome OpenSceneBeneath(const RunContext& run, const std::string& directory, const std::string& relative,
                         const std::string& linkedDirectory, ScenePtr& scene) {
  scene.reset();
  return SceneFromFile(run, directory + relative,
                       ReadFileBytesBeneath(directory, relative, kMaxFileSize, linkedDirectory, run.workers), scene);
}

void CloseScene(Scene* scene) { delete scene; }
void ReleaseMesh(SourceMesh* mesh) { delete mesh; }
void ReleaseMaterial(SourceMaterial* material) { delete material; }

int CountMeshes(const Scene& scene) {
  return static_cast<int>(scene.decoded ? scene.decoded->meshes.size() : scene.meshes.size());
}

Outcome GetMesh(const Scene& scene, int index, SourceMeshPtr& mesh) {
  mesh.reset();
  if (scene.decoded) {
    if (index < 0 || std::size_t(index) >= scene.decoded->meshes.size()) return {};
    const DecodedMesh& entry = scene.decoded->meshes[std::size_t(index)];
    SourceMeshPtr result(new SourceMesh(entry.mesh));
    std::string problem = entry.malformed;
    if (problem.empty() && scene.decoded->decodeMesh) problem = scene.decoded->decodeMesh(std::size_t(index), *result);
    if (!problem.empty()) return MeshError(scene, result->name, std::move(problem));
    mesh = std::move(result);
    return {};
  }
  if (index < 0 || std::size_t(index) >= scene.meshes.size()) return {};
  const MeshEntry& entry = scene.meshes[std::size_t(index)];
  SourceMeshPtr result(new SourceMesh);
  if (Outcome decoded = DecodeMesh(scene, entry, *result); !decoded) return decoded;
  result->name = std::string(entry.name);
  if (scene.unitScale != 1.0)
    for (Vector3& p : result->vertices)
      p = {float(double(p.x) * scene.unitScale), float(double(p.y) * scene.unitScale),
           float(double(p.z) * scene.unitScale)};
  if (std::string problem = NonFinitePointProblem(*result); !problem.empty())
    return MeshError(scene, entry.name, std::move(problem));
  mesh = std::move(result);
  return {};
}

Outcome GetMaterial(const Scene& scene, std::string_view name, SourceMaterialPtr& material) {
  material.reset();
  const auto unreadable = [&] { return Error::At(ErrorKind::Malformed, scene.path, "a material cannot be read"); };
  if (scene.decoded) {
    const SourceMaterial* found = FindDecodedMaterial(*scene.decoded, name);
    if (!found) return {};
    if (found->name.size() > kMaxSceneNameLength || found->textureMap.size() > kMaxSceneNameLength) return unreadable();
    material.reset(new SourceMaterial(*found));
    return {};
  }
  auto found = std::lower_bound(scene.materials.begin(), scene.materials.end(), name,
                                [](const MaterialEntry& e, std::string_view n) { return e.name < n; });
  if (found == scene.materials.end() || found->name != name) return {};
  SourceMaterialPtr result(new SourceMaterial);
  if (!DecodeMaterial(scene, *found, *result)) return unreadable();
  material = std::move(result);
  return {};
}

std::vector<ObjectNode> ListObjectNodes(const Scene& scene) {
  return scene.decoded ? scene.decoded->nodes : scene.nodes;
}

}  // namespace brix
