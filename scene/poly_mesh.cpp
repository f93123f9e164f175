/*
 * Turns a source mesh into an owned PolyMesh in the y-up frame, and bounds, normalises and frees
 * such meshes. ConvertMesh checks the face indices, copies the arrays and derives normals, but
 * leaves the bounds unset. NormalizeToBox computes the bounds itself before it rewrites the
 * positions. Both it and ComputeBounds loop over the vertices, so ReleaseArrays has to come after
 * them.
 */
#include "scene/poly_mesh.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "common/display_text.h"
#include "common/run_context.h"
#include "common/number_format.h"

namespace brix {

// Each assignment takes the following mesh out of its owner before that owner is deleted, so the
// destructors run from this loop find nextVariant null and stack depth does not grow with the
// chain.
PolyMesh::~PolyMesh() {
  // Unlink the chain first so that a long one is freed in a loop.
  std::unique_ptr<PolyMesh> next = std::move(nextVariant);
  while (next) next = std::move(next->nextVariant);
}

PolyMeshPtr ConvertMesh(const RunContext& run, const SourceMesh* source) {
  if (!source) return nullptr;
  AppendLog(run, "Converting mesh...\r\n");
  if (source->vertices.empty()) return nullptr;

  const std::size_t vertexCount = source->vertices.size();
  for (std::size_t f = 0; f < source->faces.size(); ++f) {
    // Must pass before the normals are summed below, where these indices address the vertex arrays
    // unchecked.
    for (std::uint16_t index : source->faces[f].indices) {
      if (index >= vertexCount) {
        AppendLog(run, "Mesh '" + DisplayText(source->name) + "' is malformed: face " + FormatCount(f) +
                           " uses vertex " + FormatInt(index) + " of " + FormatCount(vertexCount) + "\r\n");
        return nullptr;
      }
    }
  }

  auto mesh = std::make_unique<PolyMesh>();
  mesh->name = source->name.substr(0, 63);
  mesh->vertexCount = static_cast<std::int32_t>(vertexCount);
  mesh->vertices.resize(vertexCount);
  AppendLog(run, "..." + FormatInt(mesh->vertexCount) + " vertices\r\n");

  // Texture coordinates are used only when there is exactly one per vertex; otherwise all vertices
  // keep their initial uv.
  const bool withUV = source->texCoords.size() == vertexCount;
  for (std::size_t i = 0; i < vertexCount; ++i) {
    const Vector3& p = source->vertices[i];
    PolyVertex& v = mesh->vertices[i];
    // Source (1, 2, 3) becomes (1, 3, -2). This is a rotation, not a mirror, so the face indices
    // can be copied without reversing their order.
    v.position = {p.x, p.z, -p.y};
    if (withUV) v.uv = {source->texCoords[i].u, 1.0f - source->texCoords[i].v};
  }

  mesh->indexCount = static_cast<std::int32_t>(3 * source->faces.size());
  mesh->indices.reserve(3 * source->faces.size());
  for (const SourceFace& face : source->faces)
    mesh->indices.insert(mesh->indices.end(), std::begin(face.indices), std::end(face.indices));
  AppendLog(run, "..." + FormatCount(source->faces.size()) + " polygons\r\n");

  // Sums the normals of the triangles around each vertex, from positions already turned to y up,
  // so that shared vertices shade smoothly.
  std::vector<Vector3> sums(vertexCount);
  for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
    std::uint16_t i0 = mesh->indices[t], i1 = mesh->indices[t + 1], i2 = mesh->indices[t + 2];
    Vector3 n = TriangleNormal(mesh->vertices[i0].position, mesh->vertices[i1].position, mesh->vertices[i2].position);
    for (std::uint16_t i : {i0, i1, i2}) {
      sums[i].x += n.x;
      sums[i].y += n.y;
      sums[i].z += n.z;
    }
  }
  for (std::size_t i = 0; i < vertexCount; ++i) {
    const Vector3& s = sums[i];
    double length = std::sqrt(double(s.x) * s.x + double(s.y) * s.y + double(s.z) * s.z);
    // A vertex that no face uses, or whose normals cancel out, has length 0 and keeps its initial
    // normal instead of being divided by zero.
    if (length != 0.0) mesh->vertices[i].normal = {float(s.x / length), float(s.y / length), float(s.z / length)};
  }

  mesh->materialName = source->materialName;
  return mesh;
}

void ReleasePolyMesh(PolyMeshPtr& mesh) { mesh.reset(); }

// Afterwards vertexCount and indexCount no longer match the sizes of the arrays.
void ReleaseArrays(PolyMesh& mesh) {
  // Swapped with empty ones: assigning {} would keep the capacity.
  std::vector<PolyVertex>().swap(mesh.vertices);
  std::vector<std::uint16_t>().swap(mesh.indices);
  for (auto& corner : mesh.cornerUVs) std::vector<TexCoord>().swap(corner);
}

// Without vertices the bounds stay inverted, minimum above maximum. A NaN coordinate fails both
// comparisons and is passed over.
void ComputeBounds(PolyMesh& mesh) {
  mesh.boundsMin = {FLT_MAX, FLT_MAX, FLT_MAX};
  mesh.boundsMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
  for (const PolyVertex& v : mesh.vertices) {
    const Vector3& p = v.position;
    if (p.x < mesh.boundsMin.x) mesh.boundsMin.x = p.x;
    if (p.y < mesh.boundsMin.y) mesh.boundsMin.y = p.y;
    if (p.z < mesh.boundsMin.z) mesh.boundsMin.z = p.z;
    if (p.x > mesh.boundsMax.x) mesh.boundsMax.x = p.x;
    if (p.y > mesh.boundsMax.y) mesh.boundsMax.y = p.y;
    if (p.z > mesh.boundsMax.z) mesh.boundsMax.z = p.z;
  }
}

// Each axis is scaled on its own, so proportions change: x from 2 to 6 gives centre 4 and factor
// 25, and ends at -50 to 50. The stored bounds remain those from before the move.
BoxNormalization NormalizeToBox(PolyMesh& mesh) {
  ComputeBounds(mesh);
  BoxNormalization box;
  const float mins[3] = {mesh.boundsMin.x, mesh.boundsMin.y, mesh.boundsMin.z};
  const float maxs[3] = {mesh.boundsMax.x, mesh.boundsMax.y, mesh.boundsMax.z};
  float centre[3];
  bool wide[3];
  for (int k = 0; k < 3; ++k) {
    float extent = maxs[k] - mins[k];
    // Finite bounds further apart than the largest float: extent, centre
    // and offsets in double precision, so that the positions stay finite.
    wide[k] = std::isinf(extent) && std::isfinite(mins[k]) && std::isfinite(maxs[k]);
    if (wide[k]) {
      // From -3e38 to 3e38 the float extent is infinite, which would give factor 0 and an infinite
      // centre; in double it is 6e38 and the centre 0.
      double wideExtent = double(maxs[k]) - double(mins[k]);
      box.factor[k] = 100.0 / wideExtent;
      centre[k] = float(wideExtent * 0.5 + mins[k]);
      continue;
    }
    // A flat axis is centred but not scaled: the offsets there are below
    // 0.0005 and scaling them by 100 / extent would only blow them up.
    box.factor[k] = std::fabs(extent) < 0.001f ? 1.0 : 100.0 / double(extent);
    centre[k] = float(double(extent) * 0.5 + mins[k]);
  }
  box.centre = {centre[0], centre[1], centre[2]};
  auto place = [&](float p, int k) {
    double offset = wide[k] ? double(p) - centre[k] : double(p - centre[k]);
    return float(offset * box.factor[k]);
  };
  for (PolyVertex& v : mesh.vertices) {
    v.position.x = place(v.position.x, 0);
    v.position.y = place(v.position.y, 1);
    v.position.z = place(v.position.z, 2);
  }
  return box;
}

}  // namespace brix
