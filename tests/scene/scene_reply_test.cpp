// The answer of the reader that runs apart: what is written reads back the
// same, and bytes that are not such an answer are one error, whatever they
// hold (every prefix, every byte changed, counts beyond the bytes).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "scene/assimp/scene_reply.h"
#include "tests/support/scene_calls.h"

namespace brix {
namespace {

constexpr std::size_t kBudget = std::size_t(1) << 26;

std::string Repeat(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

std::string U32(std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
// The magic, the version, the answer of a scene and its unit of 1.
std::string Header() { return "BXAR" + U32(kSceneReplyVersion) + '\0' + std::string("\0\0\0\0\0\0\xf0\x3f", 8); }

std::string F32(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return U32(bits);
}

SceneReply Sample() {
  SceneReply reply;
  reply.unit = 0.0254;
  DecodedScene& s = reply.scene;
  s.materials.push_back({"Red", {1.0f, 0.0f, 0.25f}, "red.png"});
  s.materials.push_back({"", {0, 0, 0}, ""});
  ReplyShape tri;
  tri.materialName = "Red";
  tri.points = {{1, 2, 3}, {-0.0f, 5e-30f, -6}, {7, 8, std::numeric_limits<float>::infinity()}};
  tri.texCoords = {{0, 1}, {0.5f, 0.25f}, {1, 0}};
  tri.corners = {0, 1, 2, 2, 1, 0};
  ReplyShape bare;
  bare.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  bare.corners = {0, 1, 2};
  ReplyShape early;
  early.usable = Error::Malformed("mesh 7 does not exist");
  early.failedBeforeNames = true;
  ReplyShape late;
  late.usable = Error::OutOfMemory();
  reply.shapes = {tri, bare, early, late};
  const char* names[] = {"Tri", "Bare", "Tri2", "Early", "Late"};
  const std::size_t shapes[] = {0, 1, 0, 2, 3};
  for (std::size_t i = 0; i < 5; ++i) {
    DecodedMesh mesh;
    mesh.mesh.name = names[i];
    s.meshes.push_back(mesh);
    ReplyPlacement placement{shapes[i], kIdentity4};
    placement.world[0][3] = double(i) + 0.1;
    placement.world[2][2] = i == 2 ? -1 : 1;
    reply.placements.push_back(placement);
  }
  s.meshes[3].mesh.name = std::string(200, 'x');
  s.nodes = {{"Root", ""}, {"Tri", "Root"}, {"Helper", "Root"}, {"Bare", "Helper"}};
  s.nodeLinks = {{NodeLink::kNoIndex, NodeLink::kNoIndex}, {0, 0}, {NodeLink::kNoIndex, 0}, {1, 2}};
  s.notes.push_back({SceneNote::Kind::PointsAndLinesLeftOut, "Tri", "", 0});
  s.notes.push_back({SceneNote::Kind::MeshRenamed, "a/b", "a_b", 3});
  return reply;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameOutcome(const Outcome& a, const Outcome& b) {
  ASSERT_EQ(bool(a), bool(b));
  if (a) return;
  EXPECT_EQ(a.error().kind, b.error().kind);
  EXPECT_EQ(a.error().reason, b.error().reason);
}

void ExpectSame(const SceneReply& a, const SceneReply& b) {
  ExpectSameOutcome(a.read, b.read);
  EXPECT_EQ(a.unit, b.unit);
  const DecodedScene &x = a.scene, &y = b.scene;
  ASSERT_EQ(x.materials.size(), y.materials.size());
  for (std::size_t i = 0; i < x.materials.size(); ++i) {
    EXPECT_EQ(x.materials[i].name, y.materials[i].name);
    EXPECT_EQ(x.materials[i].textureMap, y.materials[i].textureMap);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(SameBits(x.materials[i].diffuse[k], y.materials[i].diffuse[k]));
  }
  ASSERT_EQ(a.shapes.size(), b.shapes.size());
  for (std::size_t i = 0; i < a.shapes.size(); ++i) {
    SCOPED_TRACE(i);
    const ReplyShape &m = a.shapes[i], &n = b.shapes[i];
    EXPECT_EQ(m.materialName, n.materialName);
    ExpectSameOutcome(m.usable, n.usable);
    EXPECT_EQ(m.failedBeforeNames, n.failedBeforeNames);
    ASSERT_EQ(m.points.size(), n.points.size());
    for (std::size_t v = 0; v < m.points.size(); ++v)
      EXPECT_TRUE(SameBits(m.points[v].x, n.points[v].x) && SameBits(m.points[v].y, n.points[v].y) &&
                  SameBits(m.points[v].z, n.points[v].z));
    ASSERT_EQ(m.texCoords.size(), n.texCoords.size());
    for (std::size_t v = 0; v < m.texCoords.size(); ++v)
      EXPECT_TRUE(SameBits(m.texCoords[v].u, n.texCoords[v].u) && SameBits(m.texCoords[v].v, n.texCoords[v].v));
    EXPECT_EQ(m.corners, n.corners);
  }
  ASSERT_EQ(x.meshes.size(), y.meshes.size());
  ASSERT_EQ(a.placements.size(), b.placements.size());
  for (std::size_t i = 0; i < x.meshes.size(); ++i) {
    EXPECT_EQ(x.meshes[i].mesh.name, y.meshes[i].mesh.name);
    EXPECT_TRUE(y.meshes[i].usable);
    EXPECT_EQ(a.placements[i].shape, b.placements[i].shape);
    EXPECT_EQ(std::memcmp(&a.placements[i].world, &b.placements[i].world, sizeof(Matrix4)), 0);
  }
  ASSERT_EQ(x.nodes.size(), y.nodes.size());
  for (std::size_t i = 0; i < x.nodes.size(); ++i) {
    EXPECT_EQ(x.nodes[i].name, y.nodes[i].name);
    EXPECT_EQ(x.nodes[i].parentName, y.nodes[i].parentName);
  }
  ASSERT_EQ(x.nodeLinks.size(), y.nodeLinks.size());
  for (std::size_t i = 0; i < x.nodeLinks.size(); ++i) {
    EXPECT_EQ(x.nodeLinks[i].mesh, y.nodeLinks[i].mesh);
    EXPECT_EQ(x.nodeLinks[i].parent, y.nodeLinks[i].parent);
  }
  ASSERT_EQ(x.notes.size(), y.notes.size());
  for (std::size_t i = 0; i < x.notes.size(); ++i) {
    EXPECT_EQ(x.notes[i].kind, y.notes[i].kind);
    EXPECT_EQ(x.notes[i].name, y.notes[i].name);
    EXPECT_EQ(x.notes[i].given, y.notes[i].given);
    EXPECT_EQ(x.notes[i].index, y.notes[i].index);
  }
}

TEST(SceneReplyTest, WhatIsWrittenReadsBackTheSame) {
  SceneReply failed;
  failed.read = Error::Malformed("assimp cannot read it: no root");
  SceneReply noMemory;
  noMemory.read = Error::OutOfMemory();
  SceneReply unlinked = Sample();
  unlinked.scene.nodeLinks.clear();
  const SceneReply cases[] = {Sample(), SceneReply{}, failed, noMemory, unlinked};
  for (const SceneReply& written : cases) {
    SCOPED_TRACE(&written - cases);
    const std::string bytes = WriteSceneReply(written);
    SceneReply read;
    ASSERT_TRUE(ReadSceneReply(bytes, kBudget, read)) << read.read.error().reason;
    ExpectSame(written, read);
    EXPECT_EQ(WriteSceneReply(read), bytes);
  }
}

void ExpectRefused(std::string_view bytes) {
  SceneReply reply;
  const Outcome read = ReadSceneReply(bytes, kBudget, reply);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, ErrorKind::Malformed);
  EXPECT_EQ(read.error().reason, "its answer cannot be read");
  EXPECT_TRUE(reply.scene.meshes.empty() && reply.shapes.empty() && reply.read);
}

TEST(SceneReplyTest, AUnitThatIsNoPositiveNumberIsRefused) {
  for (double unit : {0.0, -0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    SCOPED_TRACE(unit);
    SceneReply reply = Sample();
    reply.unit = unit;
    ExpectRefused(WriteSceneReply(reply));
  }
}

// The records an answer makes are priced as they are read: an answer that
// would take more memory than the budget is refused before it is made.
TEST(SceneReplyTest, AnAnswerBeyondTheMemoryBudgetIsRefused) {
  const std::string bytes = WriteSceneReply(Sample());
  SceneReply reply;
  ASSERT_TRUE(ReadSceneReply(bytes, 16384, reply));
  const Outcome read = ReadSceneReply(bytes, 1024, reply);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().reason, kReplyOverBudget);
  EXPECT_TRUE(reply.scene.meshes.empty());
  // A million empty shapes in 17 MB, within what 17 MB may take in the
  // answer's own form, not as shapes.
  std::string many = Header() + U32(0) + U32(1000000);
  for (int i = 0; i < 1000000; ++i) many += std::string(17, '\0');
  many += U32(0) + '\0' + U32(0) + U32(0);
  EXPECT_EQ(test::ReasonOf(ReadSceneReply(many, 2 * many.size(), reply)), kReplyOverBudget);
  EXPECT_TRUE(ReadSceneReply(many, std::size_t(1) << 30, reply));
}

TEST(SceneReplyTest, EveryPrefixAndEveryChangedByteIsRefusedOrReads) {
  const std::string bytes = WriteSceneReply(Sample());
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    ExpectRefused(std::string_view(bytes).substr(0, size));
  }
  ExpectRefused(bytes + '\0');
  // Any byte changed either still reads (a coordinate, a letter of a name)
  // or is refused as a whole; never anything in between.
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string changed = bytes;
    changed[at] = char(changed[at] ^ 0x80);
    SceneReply reply;
    if (!ReadSceneReply(changed, kBudget, reply)) {
      EXPECT_TRUE(reply.scene.meshes.empty()) << at;
    }
  }
}

// A scene of no materials and one shape as given, placed by one mesh when
// mesh is given.
std::string OneShape(const std::string& shape, const std::string& mesh = {}) {
  return Header() + U32(0) + U32(1) + shape + U32(mesh.empty() ? 0 : 1) + mesh + '\0' + U32(0) + U32(0);
}

std::string F64(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return U32(std::uint32_t(bits)) + U32(std::uint32_t(bits >> 32));
}

TEST(SceneReplyTest, CountsAndIndexesBeyondTheirBoundsAreRefused) {
  const std::string material = U32(1) + "A";
  const std::string point = F32(0) + F32(0) + F32(0);
  const std::string triangle = U32(3) + point + point + point + U32(0);
  const std::string corners = U32(3) + std::string("\0\0\1\0\2\0", 6);
  std::string placed = U32(1) + "M" + U32(0);
  for (int i = 0; i < 16; ++i) placed += F64(i % 5 == 0 ? 1 : 0);
  {
    SceneReply reply;
    ASSERT_TRUE(ReadSceneReply(OneShape(material + '\0' + triangle + corners, placed), kBudget, reply));
    ASSERT_EQ(reply.shapes.size(), 1u);
    EXPECT_EQ(reply.shapes[0].corners.size(), 3u);
    ASSERT_EQ(reply.placements.size(), 1u);
    EXPECT_EQ(std::memcmp(&reply.placements[0].world, &kIdentity4, sizeof(Matrix4)), 0);
  }
  std::string elsewhere = placed;
  elsewhere[5] = '\1';  // shape 1 of 1
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a corner past the points", OneShape(material + '\0' + triangle + U32(3) + std::string("\0\0\1\0\3\0", 6))},
      {"corners not three to a triangle", OneShape(material + '\0' + triangle + U32(2) + std::string("\0\0\1\0", 4))},
      {"more points than a mesh holds",
       OneShape(material + '\0' + U32(65536) + Repeat(point, 65536) + U32(0) + U32(0))},
      {"points beyond the bytes", OneShape(material + '\0' + U32(1000) + point + U32(0) + U32(0))},
      {"texture coordinates not one per point",
       OneShape(material + '\0' + triangle.substr(0, triangle.size() - 4) + U32(1) + F32(0) + F32(0) + U32(0))},
      {"a mesh of a shape that is not there", OneShape(material + '\0' + triangle + corners, elsewhere)},
      {"a name longer than any", OneShape(U32(1025) + std::string(1025, 'n') + '\0' + U32(0) + U32(0) + U32(0))},
      {"an unknown usable code", OneShape(material + '\3' + U32(0) + U32(0) + U32(0))},
      {"an error of another kind",
       OneShape(material + '\1' + char(ErrorKind::CannotOpen) + U32(0) + U32(0) + U32(0) + U32(0))},
      {"a reason with a line break",
       OneShape(material + '\1' + char(ErrorKind::Malformed) + U32(2) + "a\n" + U32(0) + U32(0) + U32(0))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(c.bytes);
  }
}

}  // namespace
}  // namespace brix
