/*
 * Turns the chunk spans recorded by the index into one mesh or one material, reading at absolute
 * positions in the whole file's bytes. Both functions first walk the child chunks, keeping the
 * first span of each wanted id, then decode the spans they kept; an absent one is no error and
 * leaves its output untouched. Points are decoded before faces because face indexes are checked
 * against the point count. A bad mesh returns an error that names it, a bad material just false,
 * and either may leave its output partly filled.
 */
#include "scene/3ds/3ds_decode.h"

#include <cstdint>
#include <optional>
#include <string>

#include "common/bytes.h"
#include "common/display_text.h"
#include "common/number_format.h"
#include "scene/3ds/3ds_chunk_ids.h"
#include "scene/decoded_scene.h"
#include "scene/scene_backend.h"

namespace brix {

Outcome DecodeThreeDsMesh(const std::string& path, std::string_view bytes, const MeshEntry& entry, SourceMesh& mesh) {
  if (entry.name.size() > kMaxSceneNameLength)
    return MeshError(path, std::string(entry.name.substr(0, kMaxSceneNameLength)) + "...",
                     "its name is longer than 63 characters");
  std::optional<ChunkSpan> points, faces, texVerts;
  // The callback never stops the walk, so a false result can only mean a malformed chunk list.
  if (!ForEachChunk(bytes, entry.triMesh.dataBegin(), entry.triMesh.end, [&](const ChunkSpan& c) {
        KeepFirst(points, c, id::kPoints);
        KeepFirst(faces, c, id::kFaces);
        KeepFirst(texVerts, c, id::kTexVerts);
        return true;
      }))
    return MeshError(path, entry.name, "a chunk runs past its mesh");
  // Stays zero without a point array, so a mesh that has faces but no points fails the index check
  // below.
  std::uint16_t pointCount = 0;
  if (points) {
    ByteCursor c(bytes, points->dataBegin(), points->end);
    pointCount = c.U16();
    // This check must precede the decoding, which reads through a raw pointer with no bounds of
    // its own. A count of 8 needs 2 + 8 * 12 = 98 bytes of data.
    if (!c.Skip(pointCount, 12))
      return MeshError(path, entry.name, "its point array holds fewer points than it counts");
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
    // Kept before Skip moves the cursor past the faces, to where the nested chunks start: with 12
    // faces, the indexes begin at byte 2 of the data and the nested chunks at byte 98.
    std::size_t faceData = c.pos();
    if (!c.Skip(faceCount, 8)) return MeshError(path, entry.name, "its face array holds fewer faces than it counts");
    // The faces are known to fit: decode their indexes straight from the bytes.
    const auto* corner = reinterpret_cast<const unsigned char*>(bytes.data() + faceData);
    mesh.faces.resize(faceCount);
    for (std::uint16_t i = 0; i < faceCount; ++i, corner += 8) {  // three indexes and the flags
      for (int k = 0; k < 3; ++k) {
        const std::uint16_t index = LoadU16LE(corner + 2 * k);
        // With 8 points, index 7 passes and 8 is refused.
        if (index >= pointCount)
          return MeshError(
              path, entry.name,
              "face " + FormatInt(i) + " uses vertex " + FormatInt(index) + " of " + FormatInt(pointCount));
        mesh.faces[i].indices[k] = index;
      }
    }
    // A flag, not a test for an empty materialName, since the first group's own name may be empty
    // and must still win.
    bool first = true;
    // Tells a fault found by the callback from a malformed chunk list, as the walk returns false
    // for both.
    std::optional<Error> groupError;
    bool groupsOk = ForEachChunk(bytes, c.pos(), faces->end, [&](const ChunkSpan& group) {
      if (group.id != id::kMaterialGroup) return true;
      ByteCursor g(bytes, group.dataBegin(), group.end);
      std::string name = g.CString();
      std::uint16_t count = g.U16();
      std::size_t indexData = g.pos();
      if (!g.Skip(count, 2) || name.size() > kMaxSceneNameLength) {
        groupError = MeshError(path, entry.name, "a material group cannot be read");
        return false;
      }
      const auto* indexes = reinterpret_cast<const unsigned char*>(bytes.data() + indexData);
      // Later groups are checked too, although only the first one's name is kept and no group's
      // face list is stored.
      for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t face = LoadU16LE(indexes + 2 * i);
        if (face >= faceCount) {
          groupError = MeshError(path, entry.name,
                                 "material group '" + DisplayText(name) + "' uses face " + FormatInt(face) + " of " +
                                     FormatInt(faceCount));
          return false;
        }
      }
      if (first) mesh.materialName = name;
      first = false;
      return true;
    });
    if (!groupsOk) return groupError ? *groupError : MeshError(path, entry.name, "a chunk runs past its face array");
  }

  if (texVerts) {
    ByteCursor c(bytes, texVerts->dataBegin(), texVerts->end);
    std::uint16_t count = c.U16();
    // The count is held against its own chunk, not against the points, so texCoords and vertices
    // can differ in length.
    if (!c.Skip(count, 8)) return MeshError(path, entry.name, "its texture vertices are fewer than it counts");
    const auto* texel = reinterpret_cast<const unsigned char*>(bytes.data() + texVerts->dataBegin() + 2);
    mesh.texCoords.resize(count);
    for (TexCoord& t : mesh.texCoords) {
      t = {LoadF32LE(texel), LoadF32LE(texel + 4)};
      texel += 8;
    }
  }
  return {};
}

bool DecodeThreeDsMaterial(std::string_view bytes, const MaterialEntry& entry, SourceMaterial& material) {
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
      // The linear colour is last in the list, so its levels overwrite the other's; swapping the
      // two would change which wins.
      if (!chunk) continue;
      if (chunk->end - chunk->dataBegin() < 3) return false;
      const auto* level = reinterpret_cast<const unsigned char*>(bytes.data() + chunk->dataBegin());
      // Maps 0 to 255 onto 0 to 1: a level of 51 becomes 0.2.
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
    // A texture map without a name chunk still succeeds, with textureMap left as it was.
    if (mapName) {
      ByteCursor c(bytes, mapName->dataBegin(), mapName->end);
      material.textureMap = c.CString();
      if (!c.ok() || material.textureMap.size() > kMaxSceneNameLength) return false;
    }
  }
  return true;
}

}  // namespace brix
