#include "scene/3ds/3ds_index.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "scene/3ds/3ds_chunk_ids.h"
#include "scene/decoded_scene.h"

namespace brix {
namespace {

// What the hierarchy needs of one keyframer node.
struct NodeRecord {
  std::uint16_t kind = 0;  // 0xB001 to 0xB007
  std::string name;        // of the node header
  std::uint16_t parentId = 0xFFFF;
  bool hasNodeId = false;
  std::uint16_t nodeId = 0;
  std::string instance;  // of an object node; empty without 0xB011
};

// A material entry that can be found by name: its child list is sound and
// its first 0xA000 holds a terminated name. Other entries can match no name.
void AddMaterial(std::string_view bytes, ThreeDsIndex& index, const ChunkSpan& entry) {
  std::optional<ChunkSpan> nameChunk;
  if (!ForEachChunk(bytes, entry.dataBegin(), entry.end,
                    [&](const ChunkSpan& c) {
                      KeepFirst(nameChunk, c, id::kMatName);
                      return true;
                    }) ||
      !nameChunk)
    return;
  ByteCursor c(bytes, nameChunk->dataBegin(), nameChunk->end);
  std::string name = c.CString();
  if (!c.ok()) return;
  index.materials.push_back({bytes.substr(nameChunk->dataBegin(), name.size()), entry});
}

bool ReadMeshData(std::string_view bytes, ThreeDsIndex& index, const ChunkSpan& meshData, bool& sawMaterial) {
  return ForEachChunk(bytes, meshData.dataBegin(), meshData.end, [&](const ChunkSpan& child) {
    if (child.id == id::kMaterial) {
      sawMaterial = true;
      AddMaterial(bytes, index, child);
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
      if (triMesh) index.meshes.push_back({bytes.substr(child.dataBegin(), name.size()), *triMesh});
    }
    return true;
  });
}

// Decodes one keyframer node from its first node id, node header (object
// name, two flag words, parent id) and, for an object node, instance name.
// A node without header has no name and is left out.
bool ReadNode(std::string_view bytes, const ChunkSpan& chunk, std::vector<NodeRecord>& records) {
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

bool ReadKeyframer(std::string_view bytes, ThreeDsIndex& index, const ChunkSpan& keyframer) {
  std::vector<NodeRecord> records;
  if (!ForEachChunk(bytes, keyframer.dataBegin(), keyframer.end, [&](const ChunkSpan& child) {
        if (child.id < id::kAmbientNode || child.id > id::kSpotNode) return true;
        return ReadNode(bytes, child, records);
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
    index.nodes.push_back(std::move(object));
  }
  return true;
}

}  // namespace

bool IndexThreeDs(std::string_view bytes, ThreeDsIndex& index) {
  if (bytes.size() < 6) return false;
  ByteCursor peek(bytes, 0, bytes.size());
  std::uint16_t topId = peek.U16();
  if (!id::IsSceneTopChunk(topId)) return true;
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
  if (meshData && !ReadMeshData(bytes, index, *meshData, sawMaterial)) return false;
  if (!sawMaterial && top.id == id::kMaterialLibrary)
    ForEachChunk(bytes, top.dataBegin(), top.end, [&](const ChunkSpan& c) {
      if (c.id == id::kMaterial) AddMaterial(bytes, index, c);
      return true;
    });
  std::stable_sort(index.materials.begin(), index.materials.end(),
                   [](const MaterialEntry& a, const MaterialEntry& b) { return a.name < b.name; });
  if (keyframer && !ReadKeyframer(bytes, index, *keyframer)) return false;
  return true;
}

}  // namespace brix
