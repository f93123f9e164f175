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
std::string F32(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return U32(bits);
}


SceneReply Sample() {
  SceneReply reply;
  DecodedScene& s = reply.scene;
  s.materials.push_back({"Red", {1.0f, 0.0f, 0.25f}, "red.png"});
  s.materials.push_back({"", {0, 0, 0}, ""});
  DecodedMesh tri;
  tri.mesh.name = "Tri";
  tri.mesh.materialName = "Red";
  tri.mesh.vertices = {{1, 2, 3}, {-0.0f, 5e-30f, -6}, {7, 8, std::numeric_limits<float>::max()}};
  tri.mesh.texCoords = {{0, 1}, {0.5f, 0.25f}, {1, 0}};
  tri.mesh.faces = {{{0, 1, 2}}, {{2, 1, 0}}};
  DecodedMesh bare;
  bare.mesh.name = "Bare";
  bare.mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  bare.mesh.faces = {{{0, 1, 2}}};
  DecodedMesh early;
  early.mesh.name = std::string(200, 'x');
  early.usable = Error::Malformed("mesh 7 does not exist");
  DecodedMesh late;
  late.mesh.name = "Late";
  late.usable = Error::OutOfMemory();
  s.meshes = {tri, bare, early, late};
  reply.failedBeforeNames = {false, false, true, false};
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
  EXPECT_EQ(a.failedBeforeNames, b.failedBeforeNames);
  const DecodedScene &x = a.scene, &y = b.scene;
  ASSERT_EQ(x.materials.size(), y.materials.size());
  for (std::size_t i = 0; i < x.materials.size(); ++i) {
    EXPECT_EQ(x.materials[i].name, y.materials[i].name);
    EXPECT_EQ(x.materials[i].textureMap, y.materials[i].textureMap);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(SameBits(x.materials[i].diffuse[k], y.materials[i].diffuse[k]));
  }
  ASSERT_EQ(x.meshes.size(), y.meshes.size());
  for (std::size_t i = 0; i < x.meshes.size(); ++i) {
    SCOPED_TRACE(i);
    const SourceMesh &m = x.meshes[i].mesh, &n = y.meshes[i].mesh;
    EXPECT_EQ(m.name, n.name);
    EXPECT_EQ(m.materialName, n.materialName);
    ExpectSameOutcome(x.meshes[i].usable, y.meshes[i].usable);
    ASSERT_EQ(m.vertices.size(), n.vertices.size());
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
      EXPECT_TRUE(SameBits(m.vertices[v].x, n.vertices[v].x) && SameBits(m.vertices[v].y, n.vertices[v].y) &&
                  SameBits(m.vertices[v].z, n.vertices[v].z));
    ASSERT_EQ(m.texCoords.size(), n.texCoords.size());
    for (std::size_t v = 0; v < m.texCoords.size(); ++v)
      EXPECT_TRUE(SameBits(m.texCoords[v].u, n.texCoords[v].u) && SameBits(m.texCoords[v].v, n.texCoords[v].v));
    ASSERT_EQ(m.faces.size(), n.faces.size());
    for (std::size_t f = 0; f < m.faces.size(); ++f)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(m.faces[f].indices[k], n.faces[f].indices[k]);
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
  EXPECT_TRUE(reply.scene.meshes.empty() && reply.read);
}

// The records an answer makes are priced as they are read: an answer that
// would take more memory than the budget is refused before it is made.
TEST(SceneReplyTest, AnAnswerBeyondTheMemoryBudgetIsRefused) {
  const std::string bytes = WriteSceneReply(Sample());
  SceneReply reply;
  ASSERT_TRUE(ReadSceneReply(bytes, 4096, reply));
  const Outcome read = ReadSceneReply(bytes, 1024, reply);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().reason, kReplyOverBudget);
  EXPECT_TRUE(reply.scene.meshes.empty());
  // A million empty meshes in 21 MB, within what 21 MB may take in the
  // answer's own form, not as meshes.
  std::string many = WriteSceneReply(SceneReply{});
  many.resize(many.size() - 17);
  many += U32(0) + U32(1000000);
  for (int i = 0; i < 1000000; ++i) many += std::string(21, '\0');
  many += std::string(9, '\0');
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

// Bytes after the header: a scene of no materials and one mesh as given.
std::string OneMesh(const std::string& mesh) {
  std::string bytes = WriteSceneReply(SceneReply{});
  bytes.resize(bytes.size() - 17);  // the counts of materials, meshes, nodes, notes and the links' flag
  bytes += std::string("\0\0\0\0\1\0\0\0", 8) + mesh + std::string("\0\0\0\0\0\0\0\0\0", 9);
  return bytes;
}

TEST(SceneReplyTest, CountsAndIndexesBeyondTheirBoundsAreRefused) {
  const std::string names = U32(1) + "A" + U32(0);
  const std::string point = F32(0) + F32(0) + F32(0);
  const std::string triangle = U32(3) + point + point + point + U32(0);
  {
    SceneReply reply;
    ASSERT_TRUE(
        ReadSceneReply(OneMesh(names + '\0' + triangle + U32(1) + std::string("\0\0\1\0\2\0", 6)), kBudget, reply));
    ASSERT_EQ(reply.scene.meshes.size(), 1u);
    EXPECT_EQ(reply.scene.meshes[0].mesh.faces.size(), 1u);
  }
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a face past the vertices", OneMesh(names + '\0' + triangle + U32(1) + std::string("\0\0\1\0\3\0", 6))},
      {"more vertices than a mesh holds", OneMesh(names + '\0' + U32(65536) + Repeat(point, 65536) + U32(0) + U32(0))},
      {"vertices beyond the bytes", OneMesh(names + '\0' + U32(1000) + point + U32(0) + U32(0))},
      {"texture coordinates not one per vertex", OneMesh(names + '\0' + triangle.substr(0, triangle.size() - 4) +
                                                         U32(1) + F32(0) + F32(0) + U32(0))},
      {"a usable mesh at infinity",
       OneMesh(names + '\0' + U32(1) + F32(0) + F32(std::numeric_limits<float>::infinity()) + F32(0) + U32(0) +
               U32(0))},
      {"a name longer than any", OneMesh(U32(1025) + std::string(1025, 'n') + U32(0) + '\0' + U32(0) + U32(0) +
                                         U32(0))},
      {"an unknown usable code", OneMesh(names + '\3' + U32(0) + U32(0) + U32(0))},
      {"an error of another kind", OneMesh(names + '\1' + char(ErrorKind::CannotOpen) + U32(0) + U32(0) + U32(0) +
                                           U32(0))},
      {"a reason with a line break",
       OneMesh(names + '\1' + char(ErrorKind::Malformed) + U32(2) + "a\n" + U32(0) + U32(0) + U32(0))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(c.bytes);
  }
}

}  // namespace
}  // namespace brix
