#include "writers/srf_writer.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "common/recording_host.h"
#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;
using Entries = std::vector<std::string>;

// Float bit patterns used below.
constexpr std::uint32_t kZero = 0x00000000, kOne = 0x3F800000, kMinusOne = 0xBF800000, kHalf = 0x3F000000,
                        kQuarter = 0x3E800000, kFifty = 0x42480000, kMinusFifty = 0xC2480000, kTwo = 0x40000000,
                        kThousandth = 0x3A83126F;

// 32-bit words, little-endian.
std::string Words(std::initializer_list<std::uint32_t> words) {
  std::string bytes;
  for (std::uint32_t w : words)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((w >> shift) & 0xFF));
  return bytes;
}

std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

PolyVertex Vertex(Vector3 position, Vector3 normal, TexCoord uv = {}) { return {position, normal, uv}; }

PolyMeshPtr Mesh(std::vector<PolyVertex> vertices, std::vector<std::uint16_t> indices) {
  auto mesh = std::make_unique<PolyMesh>();
  mesh->name = "m";
  mesh->vertexCount = static_cast<std::int32_t>(vertices.size());
  mesh->vertices = std::move(vertices);
  mesh->indexCount = static_cast<std::int32_t>(indices.size());
  mesh->indices = std::move(indices);
  return mesh;
}

// Hangs variants (name and positions) from base, in the order given.
void Chain(PolyMesh& base, const std::vector<std::pair<std::string, std::vector<Vector3>>>& variants) {
  std::unique_ptr<PolyMesh>* link = &base.nextVariant;
  for (const auto& [name, positions] : variants) {
    auto variant = std::make_unique<PolyMesh>();
    variant->name = name;
    variant->vertexCount = static_cast<std::int32_t>(positions.size());
    for (const Vector3& p : positions) variant->vertices.push_back({p, {}, {}});
    *link = std::move(variant);
    link = &(*link)->nextVariant;
  }
}

std::string ChainNames(const PolyMesh& base) {
  std::string names;
  for (const PolyMesh* v = base.nextVariant.get(); v; v = v->nextVariant.get()) names += "[" + v->name + "]";
  return names;
}

class SrfWriterTest : public ::testing::Test {
protected:
  TempDir dir;
  RecordingHost host;
  RunContext run{host};
};

TEST_F(SrfWriterTest, QuadWithTextureCoordinates) {
  // uv edge cases: (0.25, 0.75) -> (0.25, 0.25); v = 0.9995 gives 0.0005 -> 0
  // while u = 0.001 stays; u = -0.0004 -> 0; (0, 0) -> (0, 1).
  PolyMeshPtr mesh =
      Mesh({Vertex({-50, 0, 50}, {0, 1, 0}, {0.25f, 0.75f}), Vertex({50, 0, 50}, {1, 0, 0}, {0.001f, 0.9995f}),
            Vertex({50, 0, -50}, {0, 0, 1}, {-0.0004f, 0.5f}), Vertex({-50, 0, -50}, {0, -1, 0}, {0.0f, 0.0f})},
           {0, 1, 2, 2, 3, 0});
  const std::string path = dir.File("quad.SRF");
  ASSERT_TRUE(WriteSrf(run, path, *mesh));

  const std::string expected = Words({2, 4}) +                                            // P, V
                               Words({kMinusFifty, kZero, kFifty, kFifty, kZero, kFifty,  // positions
                                      kFifty, kZero, kMinusFifty, kMinusFifty, kZero, kMinusFifty}) +
                               Words({0, 1, 2, 2, 2, 3, 0, 0}) +               // polygons, third index repeated
                               Words({kZero, kOne, kZero, kOne, kZero, kZero,  // normals
                                      kZero, kZero, kOne, kZero, kMinusOne, kZero}) +
                               Words({100, 100, 100}) + Words({kQuarter, kQuarter, kZero, kHalf}) +  // corner 0: v0, v2
                               Words({kThousandth, kZero, kZero, kOne}) +                            // corner 1: v1, v3
                               Words({kZero, kHalf, kQuarter, kQuarter}) +                           // corner 2: v2, v0
                               Words({kZero, kHalf, kQuarter, kQuarter}) +  // corner 3 = corner 2
                               Zeros(2) +                                   // one per polygon
                               Zeros(4 + 4 + 16 + 8);
  ASSERT_EQ(expected.size(), 52u + 24 * 4 + 49 * 2);
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_EQ(host.log, "Writing SRF '" + path + "'\r\n");
  EXPECT_TRUE(host.messages.empty());

  // The corner arrays stay with the mesh.
  ASSERT_EQ(mesh->cornerUVs[0].size(), 2u);
  EXPECT_EQ(mesh->cornerUVs[1][0].u, 0.001f);
  EXPECT_EQ(mesh->cornerUVs[1][1].v, 1.0f);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(mesh->cornerUVs[3][p].u, mesh->cornerUVs[2][p].u);
    EXPECT_EQ(mesh->cornerUVs[3][p].v, mesh->cornerUVs[2][p].v);
  }
}

TEST_F(SrfWriterTest, MeshWithoutTriangles) {
  PolyMeshPtr mesh = Mesh({Vertex({1, 2, -1}, {0, 0, 1})}, {});
  mesh->cornerUVs[0] = {{5, 5}};  // replaced
  const std::string path = dir.File("point.SRF");
  ASSERT_TRUE(WriteSrf(run, path, *mesh));
  const std::string expected = Words({0, 1, kOne, kTwo, kMinusOne, kZero, kZero, kOne, 100, 100, 100}) + Zeros(32);
  ASSERT_EQ(expected.size(), 52u + 24 * 1);
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_TRUE(mesh->cornerUVs[0].empty());
}

TEST_F(SrfWriterTest, TwoVariantsInChainOrder) {
  PolyMeshPtr mesh =
      Mesh({Vertex({0, 0, 0}, {0, 1, 0}), Vertex({1, 0, 0}, {0, 1, 0}), Vertex({0, 0, -1}, {0, 1, 0})}, {0, 1, 2});
  Chain(*mesh, {{"smile", {{0, 0.5f, 0}, {1, 0.5f, 0}, {0, 0.5f, -1}}}, {"", {{2, 0, 0}, {1, 0, 0}, {0, 0, 2}}}});
  const std::string path = dir.File("face.SRF");
  ASSERT_TRUE(WriteSrf(run, path, *mesh));

  const std::string base = Words({1, 3}) + Words({kZero, kZero, kZero, kOne, kZero, kZero, kZero, kZero, kMinusOne}) +
                           Words({0, 1, 2, 2}) + Words({kZero, kOne, kZero, kZero, kOne, kZero, kZero, kOne, kZero}) +
                           Words({100, 100, 100}) + Words({kZero, kOne}) + Words({kZero, kOne}) + Words({kZero, kOne}) +
                           Words({kZero, kOne}) + Zeros(1) + Zeros(32);
  ASSERT_EQ(base.size(), 52u + 24 * 3 + 49 * 1);
  const std::string expected = base + Words({5}) + "smile" +
                               Words({kZero, kHalf, kZero, kOne, kHalf, kZero, kZero, kHalf, kMinusOne}) + Words({0}) +
                               Words({kTwo, kZero, kZero, kOne, kZero, kZero, kZero, kZero, kTwo});
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_EQ(mesh->nextVariant, nullptr);
}

TEST_F(SrfWriterTest, FileThatCannotBeCreatedLeavesTheMeshUntouched) {
  PolyMeshPtr mesh =
      Mesh({Vertex({0, 0, 0}, {0, 1, 0}), Vertex({1, 0, 0}, {0, 1, 0}), Vertex({0, 0, -1}, {0, 1, 0})}, {0, 1, 2});
  Chain(*mesh, {{"a", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, {"b", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}});
  const std::string path = dir.File("missing/x.SRF");
  EXPECT_EQ(ShowFileFailure(run, WriteSrf(run, path, *mesh)), E_ACCESSDENIED);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "File Error");
  EXPECT_EQ(host.messages[0].text, "File: " + path + "\nError: No such file or directory");
  EXPECT_EQ(host.log, "Writing SRF '" + path + "'\r\n");
  EXPECT_EQ(ChainNames(*mesh), "[a][b]");
  EXPECT_TRUE(mesh->cornerUVs[0].empty());
  EXPECT_TRUE(DirectoryEntries(dir.path()).empty());
}

TEST_F(SrfWriterTest, FailingWriteKeepsTheEarlierFileAndTheUnwrittenVariants) {
  const std::string path = dir.File("x.SRF");
  const std::string earlier = "an earlier SRF file";
  WriteBytes(path, earlier);
  const std::size_t baseSize = 52 + 24 * 3 + 49 * 1;
  const std::size_t blockSize = 4 + 1 + 12 * 3;
  struct Case {
    std::size_t limit;
    const char* chainAfter;
  };
  const Case cases[] = {
      {50, "[a][b][c]"},                      // fails inside the base part
      {baseSize + blockSize + 10, "[b][c]"},  // fails in the second variant
      {baseSize + 3 * blockSize - 1, "[c]"},  // fails on the last byte
  };
  for (const Case& c : cases) {
    std::string outcome = RunWithFileSizeLimit(c.limit, [&] {
      RecordingHost childHost;
      RunContext innerRun(childHost);
      PolyMeshPtr mesh =
          Mesh({Vertex({0, 0, 0}, {0, 1, 0}), Vertex({1, 0, 0}, {0, 1, 0}), Vertex({0, 0, -1}, {0, 1, 0})}, {0, 1, 2});
      std::vector<Vector3> positions(3, Vector3{1, 1, 1});
      Chain(*mesh, {{"a", positions}, {"b", positions}, {"c", positions}});
      Status status = ShowFileFailure(innerRun, WriteSrf(innerRun, path, *mesh));
      std::string text =
          (status == E_FAIL ? "E_FAIL" : std::to_string(status)) + "|" + ChainNames(*mesh) + "|" + childHost.log;
      for (const RecordedMessage& m : childHost.messages) text += "|" + m.caption + "|" + m.text;
      return text;
    });
    EXPECT_EQ(outcome, "E_FAIL|" + std::string(c.chainAfter) + "|Writing SRF '" + path +
                           "'\r\n|File Error|File: " + path + "\nError: File too large")
        << c.limit;
    EXPECT_EQ(ReadBytes(path), earlier);
    EXPECT_EQ(DirectoryEntries(dir.path()), Entries{"x.SRF"});
  }
}

}  // namespace
}  // namespace brix
