#include "writers/srf_writer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cmath>

#include "common/bytes.h"
#include "common/display_text.h"
#include "common/number_format.h"
#include "common/run_context.h"
#include "common/output_file.h"
#include "formats/srf_format.h"
#include "writers/finite_values.h"
#include "writers/file_limits_check.h"

namespace brix {
namespace {

namespace fmt = srf_format;
static_assert(std::tuple_size_v<decltype(PolyMesh::cornerUVs)> == fmt::kCornersPerPolygon);

TexCoord CornerUV(const PolyVertex& v) {
  TexCoord t{v.uv.u, 1.0f - v.uv.v};
  if (std::fabs(t.u) < 0.001f) t.u = 0.0f;
  if (std::fabs(t.v) < 0.001f) t.v = 0.0f;
  return t;
}

// Little-endian values gathered into a block that goes to the file whole:
// one call per block rather than one per value. Flush writes the rest.
class ValueBlock {
public:
  explicit ValueBlock(OutputFile& file) : file_(file) {}
  void U32(std::uint32_t value) {
    StoreU32LE(bytes_ + used_, value);
    used_ += fmt::kValueSize;
    if (used_ == sizeof bytes_) Flush();
  }
  void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
  void Flush() {
    file_.Write(bytes_, used_);
    used_ = 0;
  }

private:
  OutputFile& file_;
  unsigned char bytes_[fmt::kValueSize * 1024];
  std::size_t used_ = 0;
};

// The positions as little-endian floats, a block of them at a time.
void WritePositions(OutputFile& file, const PolyMesh& mesh) {
  unsigned char block[fmt::kPointSize * 256];
  std::size_t used = 0;
  auto put = [&](float value) {
    StoreF32LE(block + used, value);
    used += fmt::kValueSize;
  };
  for (const PolyVertex& v : mesh.vertices) {
    put(v.position.x);
    put(v.position.y);
    put(v.position.z);
    if (used == sizeof block) {
      file.Write(block, used);
      used = 0;
    }
  }
  file.Write(block, used);
}

bool IsFinite(const PolyVertex& v) {
  return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z) &&
         std::isfinite(v.normal.x) && std::isfinite(v.normal.y) && std::isfinite(v.normal.z) && std::isfinite(v.uv.u) &&
         std::isfinite(v.uv.v);
}

// The first mesh of the chain with a position, normal or texture coordinate
// that is not finite, or null.
const PolyMesh* NotFinite(const PolyMesh& mesh) {
  for (const PolyMesh* m = &mesh; m; m = m->nextVariant.get())
    for (const PolyVertex& v : m->vertices)
      if (!IsFinite(v)) return m;
  return nullptr;
}

}  // namespace

std::string SrfRefusal(const std::string& path, const PolyMesh& mesh) {
  if (const PolyMesh* bad = NotFinite(mesh)) return NotFiniteText(bad->name, path);
  // What the reader reads back: the file's size and its variant count.
  std::uint64_t bytes = fmt::BaseSize(mesh.vertices.size(), std::uint64_t(std::max(mesh.indexCount / 3, 0)));
  std::size_t variants = 0;
  for (const PolyMesh* v = mesh.nextVariant.get(); v; v = v->nextVariant.get(), ++variants)
    bytes += fmt::kCountSize + std::string_view(v->name.c_str()).size() + fmt::kPointSize * mesh.vertices.size();
  if (variants > fmt::kMaxVariants)
    return "'" + DisplayText(path) + "' is not written: it would have " + FormatCount(variants) +
           " variants, more than " + FormatCount(fmt::kMaxVariants);
  return FileLimitsRefusal(path, bytes, 0);
}

Outcome WriteSrfUncommitted(const RunContext& run, const std::string& path, PolyMesh& mesh, OutputFile& file,
                            SrfTarget target) {
  AppendLog(run, "Writing SRF '" + DisplayText(path) + "'\r\n");
  if (const std::string refusal = SrfRefusal(path, mesh); !refusal.empty()) {
    AppendLog(run, refusal + "\r\n");
    return NotWritten(path);
  }
  const Outcome opened = target == SrfTarget::Replaced ? file.OpenReplaced(run, path, FileMode::Binary)
                                                       : file.Open(run, path, FileMode::Binary);
  if (!opened) return opened;

  const std::int32_t polygons = mesh.indexCount / 3;
  assert(mesh.vertexCount >= 0 && std::size_t(mesh.vertexCount) == mesh.vertices.size());
  assert(polygons >= 0 && mesh.indices.size() >= 3 * std::size_t(polygons));
  file.WriteI32(polygons);
  file.WriteI32(mesh.vertexCount);
  WritePositions(file, mesh);

  ValueBlock block(file);
  for (auto& corner : mesh.cornerUVs) corner.assign(std::size_t(polygons), TexCoord{});
  for (std::int32_t p = 0; p < polygons; ++p) {
    const std::uint16_t* tri = &mesh.indices[3 * std::size_t(p)];
    assert(tri[0] < mesh.vertices.size() && tri[1] < mesh.vertices.size() && tri[2] < mesh.vertices.size());
    mesh.cornerUVs[0][p] = CornerUV(mesh.vertices[tri[0]]);
    block.U32(tri[0]);
    mesh.cornerUVs[1][p] = CornerUV(mesh.vertices[tri[1]]);
    block.U32(tri[1]);
    mesh.cornerUVs[2][p] = CornerUV(mesh.vertices[tri[2]]);
    mesh.cornerUVs[3][p] = mesh.cornerUVs[fmt::kRepeatedCorner][p];
    block.U32(tri[2]);
    block.U32(tri[fmt::kRepeatedCorner]);
  }

  for (const PolyVertex& v : mesh.vertices) {
    block.F32(v.normal.x);
    block.F32(v.normal.y);
    block.F32(v.normal.z);
  }
  for (std::size_t i = 0; i < fmt::kFixedIntegerCount; ++i) block.U32(std::uint32_t(fmt::kFixedIntegerValue));
  for (const auto& corner : mesh.cornerUVs) {
    for (const TexCoord& t : corner) {
      block.F32(t.u);
      block.F32(t.v);
    }
  }
  block.Flush();
  file.WriteZeros(fmt::kPolygonZeroBytes * std::size_t(polygons));
  file.WriteZeros(fmt::kClosingZeroBytes);

  // A variant counts as written once its block has reached the system: only
  // then is it released. After a failed write the rest stay chained to the
  // base, the failed one first.
  file.Flush();
  while (mesh.nextVariant && !file.failed()) {
    const PolyMesh& variant = *mesh.nextVariant;
    // The block holds no count: a reader takes as many positions as the base has.
    assert(variant.vertices.size() == mesh.vertices.size());
    const std::string_view name(variant.name.c_str());  // up to the terminator
    file.WriteU32(static_cast<std::uint32_t>(name.size()));
    file.Write(name);
    WritePositions(file, variant);
    file.Flush();
    if (file.failed()) break;
    PolyMeshPtr written = std::move(mesh.nextVariant);
    mesh.nextVariant = std::move(written->nextVariant);
    ReleasePolyMesh(written);
  }
  file.Finish();
  return {};
}

Outcome WriteSrf(const RunContext& run, const std::string& path, PolyMesh& mesh) {
  OutputFile file;
  if (Outcome written = WriteSrfUncommitted(run, path, mesh, file); !written) return written;
  return file.Commit();
}

PendingSrf WritePendingSrf(const RunContext& run, const std::string& path, PolyMesh& mesh, SrfTarget target) {
  PendingSrf srf;
  srf.file = std::make_unique<OutputFile>();
  srf.written = WriteSrfUncommitted(run, path, mesh, *srf.file, target);
  return srf;
}

Outcome CommitPendingSrf(PendingSrf& srf) { return srf.written ? srf.file->Commit() : srf.written; }

}  // namespace brix
