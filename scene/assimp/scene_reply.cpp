#include "scene/assimp/scene_reply.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace brix {
namespace {

constexpr char kMagic[4] = {'B', 'X', 'A', 'R'};
constexpr std::uint64_t kNone = ~std::uint64_t(0);

enum MeshUsable : std::uint8_t { kUsable = 0, kFailedBeforeNames = 1, kFailedAfterNames = 2 };

class ReplyWriter {
public:
  void U8(std::uint8_t v) { out.push_back(char(v)); }
  void U16(std::uint16_t v) { Bytes(v, 2); }
  void U32(std::uint32_t v) { Bytes(v, 4); }
  void U64(std::uint64_t v) { Bytes(v, 8); }
  void F32(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    U32(bits);
  }
  void F64(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    U64(bits);
  }
  void Text(std::string_view text) {
    U32(std::uint32_t(text.size()));
    out.append(text);
  }
  void Failure(const Error& error) {
    U8(std::uint8_t(error.kind));
    Text(error.reason);
  }

  std::string out;

private:
  void Bytes(std::uint64_t v, int count) {
    for (int i = 0; i < count; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
  }
};

// A cursor over the untrusted bytes: every read checked against what is
// left; the first defect sticks.
class ReplyReader {
public:
  ReplyReader(std::string_view bytes, std::size_t memoryBudget) : bytes_(bytes), budget_(memoryBudget) {}

  bool ok() const { return ok_; }
  bool overBudget() const { return overBudget_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  bool Fail() { return ok_ = false; }

  std::uint8_t U8() { return std::uint8_t(Bytes(1)); }
  std::uint16_t U16() { return std::uint16_t(Bytes(2)); }
  std::uint32_t U32() { return std::uint32_t(Bytes(4)); }
  std::uint64_t U64() { return Bytes(8); }
  float F32() {
    const std::uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  double F64() {
    const std::uint64_t bits = U64();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  std::string Text(std::size_t limit) {
    const std::uint32_t size = U32();
    if (!ok_ || size > limit || size > bytes_.size() - at_ || !Spend(size)) {
      Fail();
      return {};
    }
    std::string text(bytes_.substr(at_, size));
    at_ += size;
    return text;
  }
  // A count of records of at least unitBytes each, checked against the
  // bytes left, against limit and against the memory left for records of
  // memoryBytes each before the caller makes room for them.
  std::size_t Count(std::size_t unitBytes, std::size_t limit, std::size_t memoryBytes) {
    const std::uint32_t count = U32();
    if (!ok_ || count > limit || count > (bytes_.size() - at_) / unitBytes || !Spend(count, memoryBytes)) {
      Fail();
      return 0;
    }
    return count;
  }
  bool Magic() {
    if (bytes_.size() < sizeof kMagic || std::memcmp(bytes_.data(), kMagic, sizeof kMagic) != 0) return Fail();
    at_ = sizeof kMagic;
    return true;
  }
  // An error of the kinds a reader gives: Malformed with a reason of one
  // line, or OutOfMemory.
  Error Failure() {
    Error error;
    const std::uint8_t kind = U8();
    error.reason = Text(kMaxReplyReasonBytes);
    if (kind == std::uint8_t(ErrorKind::Malformed)) error.kind = ErrorKind::Malformed;
    else if (kind == std::uint8_t(ErrorKind::OutOfMemory)) error.kind = ErrorKind::OutOfMemory;
    else Fail();
    for (char c : error.reason)
      if (static_cast<unsigned char>(c) < 0x20) Fail();
    return error;
  }

private:
  bool Spend(std::size_t count, std::size_t unitBytes = 1) {
    if (count > (budget_ - spent_) / unitBytes) {
      overBudget_ = true;
      return false;
    }
    spent_ += count * unitBytes;
    return true;
  }

  std::uint64_t Bytes(int count) {
    if (!ok_ || bytes_.size() - at_ < std::size_t(count)) {
      Fail();
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v |= std::uint64_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += count;
    return v;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  std::size_t budget_ = 0, spent_ = 0;
  bool ok_ = true;
  bool overBudget_ = false;
};

// The fewest bytes each record takes, for the counts' checks.
constexpr std::size_t kTextBytes = 4;
constexpr std::size_t kMaterialBytes = 2 * kTextBytes + 12;
constexpr std::size_t kShapeBytes = kTextBytes + 1 + 3 * 4;
constexpr std::size_t kMeshBytes = kTextBytes + 4 + 16 * 8;
constexpr std::size_t kNodeBytes = 2 * kTextBytes;
constexpr std::size_t kNoteBytes = 1 + 2 * kTextBytes + 8;
constexpr std::size_t kMaxRecords = 0xffffffffu;

void WriteShape(ReplyWriter& w, const ReplyShape& shape) {
  w.Text(shape.materialName);
  if (shape.usable) {
    w.U8(kUsable);
  } else {
    w.U8(shape.failedBeforeNames ? kFailedBeforeNames : kFailedAfterNames);
    w.Failure(shape.usable.error());
  }
  w.U32(std::uint32_t(shape.points.size()));
  for (const Vector3& p : shape.points) {
    w.F32(p.x);
    w.F32(p.y);
    w.F32(p.z);
  }
  w.U32(std::uint32_t(shape.texCoords.size()));
  for (const TexCoord& uv : shape.texCoords) {
    w.F32(uv.u);
    w.F32(uv.v);
  }
  w.U32(std::uint32_t(shape.corners.size()));
  for (std::uint16_t corner : shape.corners) w.U16(corner);
}

bool ReadShape(ReplyReader& r, ReplyShape& shape) {
  shape.materialName = r.Text(kMaxReplyNameBytes);
  const std::uint8_t usable = r.U8();
  if (usable > kFailedAfterNames) return r.Fail();
  shape.failedBeforeNames = usable == kFailedBeforeNames;
  if (usable != kUsable) shape.usable = r.Failure();
  shape.points.resize(r.Count(12, kMaxMeshVertices, sizeof(Vector3)));
  for (Vector3& p : shape.points) p = {r.F32(), r.F32(), r.F32()};
  const std::size_t uvs = r.Count(8, kMaxMeshVertices, sizeof(TexCoord));
  if (uvs != 0 && uvs != shape.points.size()) return r.Fail();
  shape.texCoords.resize(uvs);
  for (TexCoord& uv : shape.texCoords) uv = {r.F32(), r.F32()};
  shape.corners.resize(r.Count(2, 3 * kMaxMeshTriangles, sizeof(std::uint16_t)));
  if (shape.corners.size() % 3 != 0) return r.Fail();
  for (std::uint16_t& corner : shape.corners)
    if ((corner = r.U16()) >= shape.points.size()) return r.Fail();
  return r.ok();
}

bool Colour(float c) { return c >= 0.0f && c <= 1.0f; }

bool ReadScene(ReplyReader& r, SceneReply& reply) {
  DecodedScene& scene = reply.scene;
  reply.unit = r.F64();
  if (!(std::isfinite(reply.unit) && reply.unit > 0)) return r.Fail();
  scene.materials.resize(r.Count(kMaterialBytes, kMaxRecords, sizeof(SourceMaterial)));
  for (SourceMaterial& m : scene.materials) {
    m.name = r.Text(kMaxReplyNameBytes);
    for (float& c : m.diffuse)
      if (!Colour(c = r.F32())) return r.Fail();
    m.textureMap = r.Text(kMaxReplyNameBytes);
  }
  reply.shapes.resize(r.Count(kShapeBytes, kMaxRecords, sizeof(ReplyShape)));
  for (ReplyShape& shape : reply.shapes)
    if (!ReadShape(r, shape)) return r.Fail();
  const std::size_t meshes = r.Count(kMeshBytes, kMaxRecords, sizeof(DecodedMesh) + sizeof(ReplyPlacement));
  scene.meshes.resize(meshes);
  reply.placements.resize(meshes);
  for (std::size_t i = 0; i < meshes && r.ok(); ++i) {
    scene.meshes[i].mesh.name = r.Text(kMaxReplyNameBytes);
    ReplyPlacement& placement = reply.placements[i];
    placement.shape = r.U32();
    if (placement.shape >= reply.shapes.size()) return r.Fail();
    for (auto& row : placement.world)
      for (double& v : row) v = r.F64();
  }
  const std::uint8_t links = r.U8();
  if (links > 1) return r.Fail();
  scene.nodes.resize(r.Count(kNodeBytes + (links ? 16 : 0), kMaxRecords, sizeof(ObjectNode) + sizeof(NodeLink)));
  if (links) scene.nodeLinks.resize(scene.nodes.size());
  for (std::size_t i = 0; i < scene.nodes.size() && r.ok(); ++i) {
    scene.nodes[i].name = r.Text(kMaxReplyNameBytes);
    scene.nodes[i].parentName = r.Text(kMaxReplyNameBytes);
    if (!links) continue;
    const std::uint64_t mesh = r.U64(), parent = r.U64();
    if ((mesh != kNone && mesh >= scene.meshes.size()) || (parent != kNone && parent >= i)) return r.Fail();
    scene.nodeLinks[i] = {mesh == kNone ? NodeLink::kNoIndex : std::size_t(mesh),
                          parent == kNone ? NodeLink::kNoIndex : std::size_t(parent)};
  }
  scene.notes.resize(r.Count(kNoteBytes, kMaxRecords, sizeof(SceneNote)));
  for (SceneNote& note : scene.notes) {
    const std::uint8_t kind = r.U8();
    if (kind > std::uint8_t(SceneNote::Kind::MeshRenamed)) return r.Fail();
    note.kind = SceneNote::Kind(kind);
    note.name = r.Text(kMaxReplyNameBytes);
    note.given = r.Text(kMaxReplyNameBytes);
    const std::uint64_t index = r.U64();
    if (index > kMaxRecords) return r.Fail();
    note.index = std::size_t(index);
  }
  return r.ok();
}

std::uint64_t LinkIndex(std::size_t index) { return index == NodeLink::kNoIndex ? kNone : index; }

}  // namespace

std::string WriteSceneReply(const SceneReply& reply) {
  ReplyWriter w;
  w.out.append(kMagic, sizeof kMagic);
  w.U32(kSceneReplyVersion);
  if (!reply.read) {
    w.U8(1);
    w.Failure(reply.read.error());
    return std::move(w.out);
  }
  w.U8(0);
  w.F64(reply.unit);
  const DecodedScene& scene = reply.scene;
  w.U32(std::uint32_t(scene.materials.size()));
  for (const SourceMaterial& m : scene.materials) {
    w.Text(m.name);
    for (float c : m.diffuse) w.F32(c);
    w.Text(m.textureMap);
  }
  w.U32(std::uint32_t(reply.shapes.size()));
  for (const ReplyShape& shape : reply.shapes) WriteShape(w, shape);
  w.U32(std::uint32_t(scene.meshes.size()));
  for (std::size_t i = 0; i < scene.meshes.size(); ++i) {
    w.Text(scene.meshes[i].mesh.name);
    const ReplyPlacement placement = i < reply.placements.size() ? reply.placements[i] : ReplyPlacement{};
    w.U32(std::uint32_t(placement.shape));
    for (const auto& row : placement.world)
      for (double v : row) w.F64(v);
  }
  const bool links = !scene.nodeLinks.empty() && scene.nodeLinks.size() == scene.nodes.size();
  w.U8(links ? 1 : 0);
  w.U32(std::uint32_t(scene.nodes.size()));
  for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
    w.Text(scene.nodes[i].name);
    w.Text(scene.nodes[i].parentName);
    if (!links) continue;
    w.U64(LinkIndex(scene.nodeLinks[i].mesh));
    w.U64(LinkIndex(scene.nodeLinks[i].parent));
  }
  w.U32(std::uint32_t(scene.notes.size()));
  for (const SceneNote& note : scene.notes) {
    w.U8(std::uint8_t(note.kind));
    w.Text(note.name);
    w.Text(note.given);
    w.U64(note.index);
  }
  return std::move(w.out);
}

Outcome ReadSceneReply(std::string_view bytes, std::size_t memoryBudget, SceneReply& reply) {
  reply = SceneReply{};
  ReplyReader r(bytes, memoryBudget);
  bool read = r.Magic() && r.U32() == kSceneReplyVersion;
  if (read) {
    const std::uint8_t answer = r.U8();
    if (answer == 1) reply.read = r.Failure();
    else if (answer != 0 || !ReadScene(r, reply)) r.Fail();
    read = r.ok() && r.AtEnd();
  }
  if (read) return {};
  reply = SceneReply{};
  if (r.overBudget()) return Error::Malformed(kReplyOverBudget);
  return Error::Malformed("its answer cannot be read");
}

}  // namespace brix
