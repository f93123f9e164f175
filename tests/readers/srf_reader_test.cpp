#include "readers/srf_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "common/recording_host.h"
#include "tests/support/scene_builder.h"
#include "writers/srf_writer.h"

namespace brix {
namespace {

using namespace test;

std::string Word(std::uint32_t w) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((w >> shift) & 0xFF));
  return bytes;
}

std::string Float(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return Word(bits);
}

// A triangle mesh of three vertices with texture coordinates and, when
// asked, two variants.
PolyMeshPtr Triangle(bool withVariants) {
  auto mesh = std::make_unique<PolyMesh>();
  mesh->name = "tri";
  mesh->vertices = {{{-50, -50, 0}, {0, 0, 1}, {0.25f, 0.75f}},
                    {{50, -50, 0}, {0, 0, 1}, {1.0f, 0.0f}},
                    {{0, 50, 0}, {0, 0, 1}, {0.5f, 0.9995f}}};
  mesh->vertexCount = 3;
  mesh->indices = {0, 1, 2};
  mesh->indexCount = 3;
  if (withVariants) {
    auto first = std::make_unique<PolyMesh>();
    first->name = "smile";
    first->vertices = {{{-50, -50, 0}, {}, {}}, {{50, -50, 0}, {}, {}}, {{0, 60, 5}, {}, {}}};
    first->vertexCount = 3;
    auto second = std::make_unique<PolyMesh>();
    second->vertices = mesh->vertices;  // an empty name
    second->vertexCount = 3;
    first->nextVariant = std::move(second);
    mesh->nextVariant = std::move(first);
  }
  return mesh;
}

class SrfReaderTest : public ::testing::Test {
protected:
  // Writes the mesh with the writer and returns the file's bytes.
  std::string Written(PolyMesh& mesh) {
    const std::string path = dir.File("m.SRF");
    EXPECT_TRUE(WriteSrf(run, path, mesh));
    return ReadBytes(path);
  }

  TempDir dir;
  RecordingHost host;
  RunContext run{host};
};

bool Same(const Vector3& a, const Vector3& b) { return a == b; }

TEST_F(SrfReaderTest, ReadsBackWhatTheWriterWrote) {
  PolyMeshPtr mesh = Triangle(true);
  const std::vector<PolyVertex> vertices = mesh->vertices;
  const std::string bytes = Written(*mesh);

  ReadProblems problems;
  SrfFile srf;
  ASSERT_TRUE(ReadSrf(dir.File("m.SRF"), problems, srf)) << (problems.empty() ? "" : FormatProblem(problems[0]));
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(srf.positions.size(), 3u);
  ASSERT_EQ(srf.normals.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Same(srf.positions[i], vertices[i].position));
    EXPECT_TRUE(Same(srf.normals[i], vertices[i].normal));
  }
  ASSERT_EQ(srf.polygons.size(), 1u);
  EXPECT_EQ(srf.polygons[0], (std::array<std::uint32_t, 4>{0, 1, 2, 2}));
  // The corner pairs as the writer stored them in the mesh.
  for (int corner = 0; corner < 4; ++corner) {
    ASSERT_EQ(srf.cornerUVs[corner].size(), 1u);
    EXPECT_EQ(srf.cornerUVs[corner][0].u, mesh->cornerUVs[corner][0].u) << corner;
    EXPECT_EQ(srf.cornerUVs[corner][0].v, mesh->cornerUVs[corner][0].v) << corner;
  }
  EXPECT_EQ(srf.cornerUVs[2][0].v, 0.0f);  // 1 - 0.9995 is below 0.001
  ASSERT_EQ(srf.variants.size(), 2u);
  EXPECT_EQ(srf.variants[0].name, "smile");
  EXPECT_EQ(srf.variants[0].offset, SrfBaseSize(3, 1));
  EXPECT_TRUE(Same(srf.variants[0].positions[2], Vector3{0, 60, 5}));
  EXPECT_EQ(srf.variants[1].name, "");
  EXPECT_EQ(srf.variants[1].offset, SrfBaseSize(3, 1) + 4 + 5 + 36);
  EXPECT_TRUE(Same(srf.variants[1].positions[0], vertices[0].position));
}

TEST_F(SrfReaderTest, MeshWithoutTriangles) {
  std::string bytes = Word(0) + Word(1) + Float(1) + Float(2) + Float(3) + Float(0) + Float(1) + Float(0) + Word(100) +
                      Word(100) + Word(100) + std::string(32, '\0');
  ASSERT_EQ(bytes.size(), SrfBaseSize(1, 0));
  ReadProblems problems;
  ProblemSink sink("f.SRF", problems);
  SrfFile srf;
  ASSERT_TRUE(ParseSrf(bytes, sink, srf));
  EXPECT_TRUE(Same(srf.positions[0], Vector3{1, 2, 3}));
  EXPECT_TRUE(srf.polygons.empty());
  EXPECT_TRUE(srf.variants.empty());
}

// Every prefix of a file with variants either fails with a problem at an
// offset within the file, or is the file cut exactly after a variant block.
TEST_F(SrfReaderTest, EveryPrefixIsRefusedOrEndsAtABlock) {
  PolyMeshPtr mesh = Triangle(true);
  const std::string bytes = Written(*mesh);
  const std::size_t base = SrfBaseSize(3, 1), afterFirst = base + 4 + 5 + 36;
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    ReadProblems problems;
    ProblemSink sink("f.SRF", problems);
    SrfFile srf;
    const Outcome parsed = ParseSrf(std::string_view(bytes).substr(0, n), sink, srf);
    if (n == base || n == afterFirst) {
      EXPECT_TRUE(parsed) << n;
      continue;
    }
    ASSERT_FALSE(parsed) << n;
    ASSERT_EQ(problems.size(), 1u) << n;
    EXPECT_EQ(problems[0].place, ErrorPlace::Offset);
    EXPECT_LE(problems[0].position, n);
    EXPECT_NE(problems[0].reason.find("cut short"), std::string::npos) << problems[0].reason;
  }
}

TEST_F(SrfReaderTest, FaultsNameTheirOffset) {
  PolyMeshPtr mesh = Triangle(true);
  const std::string good = Written(*mesh);
  const std::size_t base = SrfBaseSize(3, 1);
  struct Case {
    const char* name;
    std::size_t offset;       // where the bytes are replaced
    std::string replacement;  // or, when empty, the file is cut at offset
    std::uint64_t expectedOffset;
    const char* expected;
  };
  const Case cases[] = {
      {"negative polygon count", 0, Word(0xFFFFFFFF), 0, "polygon count -1 is negative"},
      {"negative vertex count", 4, Word(0x80000000), 4, "vertex count -2147483648 is negative"},
      {"counts past the file", 4, Word(1000), good.size(),
       "file cut short: 1 polygons and 1000 vertices need 24101 bytes"},
      {"index past the vertex count", 8 + 36 + 4, Word(3), 8 + 36 + 4,
       "polygon 0 corner 1 names vertex 3, past the vertex count 3"},
      {"position no number", 8 + 12, Word(0x7FC00000), 8 + 12, "position of vertex 1 is not a finite number"},
      {"normal infinite", 8 + 36 + 16 + 24, Word(0x7F800000), 8 + 36 + 16 + 24,
       "normal of vertex 2 is not a finite number"},
      {"fixed integer", 8 + 36 + 16 + 36 + 4, Word(99), 8 + 36 + 16 + 36 + 4, "fixed integer 1 is 99, not 100"},
      {"polygon byte", base - 33, std::string(1, '\x07'), base - 33, "polygon 0's byte is 7, not 0"},
      {"closing zeros", base - 1, std::string(1, '\x01'), base - 1, "byte 31 of the 32 closing zero bytes is 1"},
      {"variant length cut", base + 2, "", base,
       "variant 0 block cut short: its name length needs 4 bytes, 2 are left"},
      {"variant name past the end", base, Word(4000), base, "variant 0 block cut short: its name of 4000 bytes"},
      {"variant positions cut", base + 4 + 5 + 20, "", base + 9,
       "variant 0 'smile' cut short: its 3 positions need 36 bytes, 20 are left"},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    if (c.replacement.empty()) bytes.resize(c.offset);
    else bytes.replace(c.offset, c.replacement.size(), c.replacement);
    ReadProblems problems;
    ProblemSink sink("x.SRF", problems);
    SrfFile srf;
    EXPECT_FALSE(ParseSrf(bytes, sink, srf)) << c.name;
    ASSERT_FALSE(problems.empty()) << c.name;
    EXPECT_EQ(problems[0].place, ErrorPlace::Offset) << c.name;
    EXPECT_EQ(problems[0].position, c.expectedOffset) << c.name;
    EXPECT_EQ(problems[0].reason.rfind(c.expected, 0), 0u) << c.name << ": " << problems[0].reason;
  }
}

TEST_F(SrfReaderTest, ProblemsNameTheFile) {
  ReadProblems problems;
  SrfFile srf;
  const Outcome missing = ReadSrf(dir.File("missing.SRF"), problems, srf);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::CannotOpen);
  EXPECT_NE(missing.error().systemCode, 0);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(FormatProblem(problems[0]).rfind(dir.File("missing.SRF") + ": cannot be opened: ", 0), 0u);
  EXPECT_EQ(FormatProblem(missing.error()), FormatProblem(problems[0]));

  problems.clear();
  WriteBytes(dir.File("short.SRF"), "abc");
  const Outcome cut = ReadSrf(dir.File("short.SRF"), problems, srf);
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().kind, ErrorKind::Malformed);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(FormatProblem(cut.error()), FormatProblem(problems[0]));
  EXPECT_EQ(FormatProblem(problems[0]),
            dir.File("short.SRF") + ": offset 3: file cut short: the header needs 8 bytes, the file has 3");

  problems.clear();
  const Outcome folder = ReadSrf(dir.path(), problems, srf);
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().kind, ErrorKind::CannotOpen);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].reason.find("folder"), std::string::npos);

  // A pipe nobody writes to is refused at once instead of waited on.
  problems.clear();
  ASSERT_EQ(::mkfifo(dir.File("pipe.SRF").c_str(), 0600), 0);
  const Outcome pipe = ReadSrf(dir.File("pipe.SRF"), problems, srf);
  ASSERT_FALSE(pipe);
  EXPECT_EQ(pipe.error().kind, ErrorKind::CannotOpen);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].reason, "cannot be read: it is not a regular file");
}

TEST_F(SrfReaderTest, ManyBadIndexesMakeABoundedReport) {
  // 500 polygons all naming vertex 7 of a file with none.
  const std::uint32_t P = 500;
  std::string bytes = Word(P) + Word(0);
  for (std::uint32_t p = 0; p < 4 * P; ++p) bytes += Word(7);
  bytes += Word(100) + Word(100) + Word(100) + std::string(8 * 4 * P + P + 32, '\0');
  ReadProblems problems;
  ProblemSink sink("x.SRF", problems);
  SrfFile srf;
  EXPECT_FALSE(ParseSrf(bytes, sink, srf));
  EXPECT_EQ(problems.size(), kMaxProblemsPerFile + 1);
  EXPECT_NE(problems.back().reason.find("more problems follow"), std::string::npos);
}

}  // namespace
}  // namespace brix

namespace brix {
namespace {

TEST(SrfReaderLimitsTest, MoreVariantsThanAnyFileBrixWrites) {
  // No vertices: each variant block is its name's length alone.
  std::string bytes = Word(0) + Word(0) + Word(100) + Word(100) + Word(100) + std::string(32, '\0');
  std::string blocks;
  for (std::size_t i = 0; i < kMaxSrfVariants; ++i) blocks += Word(0);
  ReadProblems problems;
  ProblemSink sink("x.SRF", problems);
  SrfFile srf;
  EXPECT_TRUE(ParseSrf(bytes + blocks, sink, srf));
  EXPECT_EQ(srf.variants.size(), kMaxSrfVariants);
  EXPECT_FALSE(ParseSrf(bytes + blocks + Word(0), sink, srf));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(FormatProblem(problems[0]), "x.SRF: offset " + std::to_string(52 + 4 * kMaxSrfVariants) +
                                            ": more than 65536 variant blocks: more than any file Brix writes");
}

}  // namespace
}  // namespace brix
