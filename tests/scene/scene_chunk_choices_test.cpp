// Which chunks a material and a keyframer node are decoded from when a
// scene repeats them, orders them unusually or adds bytes: always the first
// of each kind, wherever it stands, and only the bytes the field holds.
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/scene/scene_fixture.h"

namespace brix {
namespace {

using namespace test;

std::string Chunk(std::uint16_t id, const std::string& payload) { return ChunkWriter().Leaf(id, payload).bytes(); }
std::string Text(const std::string& text) { return text + '\0'; }
std::string Levels(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {char(r), char(g), char(b)}; }

std::string Material(const std::string& name, const std::string& children) {
  return Chunk(chunk::kMaterial, Chunk(chunk::kMatName, Text(name)) + children);
}

// Node header: name, two flag words, parent id, then any extra bytes.
std::string Header(const std::string& name, std::uint16_t parent, const std::string& extra = "") {
  return Chunk(chunk::kNodeHeader, ChunkWriter().Str(name).U16(0).U16(0).U16(parent).Raw(extra).bytes());
}
std::string Id(std::uint16_t id) { return Chunk(chunk::kNodeId, ChunkWriter().U16(id).bytes()); }

TEST_F(SceneTest, MaterialTakesTheFirstOfEachChunk) {
  constexpr std::uint16_t kAmbient = 0xA010, kFloatColour = 0x0010, kPercent = 0x0030;
  const auto colour = [](std::uint16_t kind, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Chunk(kind, Levels(r, g, b));
  };
  struct Case {
    const char* name;
    std::string children;
    std::uint8_t r, g, b;
    const char* map;
  };
  const Case cases[] = {
      {"TwoColours", Chunk(chunk::kDiffuse, colour(chunk::kColor24, 10, 20, 30) + colour(chunk::kColor24, 40, 50, 60)),
       10, 20, 30, ""},
      {"TwoLinearColours",
       Chunk(chunk::kDiffuse, colour(chunk::kLinColor24, 1, 2, 3) + colour(chunk::kColor24, 9, 9, 9) +
                                  colour(chunk::kLinColor24, 4, 5, 6)),
       1, 2, 3, ""},
      {"TwoDiffuses",
       Chunk(chunk::kDiffuse, colour(chunk::kColor24, 7, 8, 9)) +
           Chunk(chunk::kDiffuse, colour(chunk::kLinColor24, 100, 100, 100)),
       7, 8, 9, ""},
      {"LongColour", Chunk(chunk::kDiffuse, Chunk(chunk::kColor24, Levels(11, 22, 33) + "\x2C\x37")), 11, 22, 33, ""},
      {"ShortSecondColour", Chunk(chunk::kDiffuse, colour(chunk::kColor24, 1, 2, 3) + Chunk(chunk::kColor24, "\1")), 1,
       2, 3, ""},
      {"FloatColourOnly", Chunk(chunk::kDiffuse, Chunk(kFloatColour, std::string(12, '\x3F'))), 0, 0, 0, ""},
      {"AmbientFirst",
       Chunk(kAmbient, colour(chunk::kColor24, 200, 200, 200)) +
           Chunk(chunk::kDiffuse, colour(chunk::kColor24, 1, 1, 1)),
       1, 1, 1, ""},
      {"TwoMaps",
       Chunk(chunk::kTexMap, Chunk(chunk::kMapName, Text("a.bmp"))) +
           Chunk(chunk::kTexMap, Chunk(chunk::kMapName, Text("b.bmp"))),
       0, 0, 0, "a.bmp"},
      {"TwoMapNames",
       Chunk(chunk::kTexMap, Chunk(kPercent, std::string("\x64\0", 2)) + Chunk(chunk::kMapName, Text("a.bmp")) +
                                 Chunk(chunk::kMapName, Text("b.bmp"))),
       0, 0, 0, "a.bmp"},
      {"MapWithoutName", Chunk(chunk::kTexMap, Chunk(kPercent, std::string("\x64\0", 2))), 0, 0, 0, ""},
      {"TwoNames", Chunk(chunk::kMatName, Text("Other")), 0, 0, 0, ""},
  };
  SceneBuilder b;
  for (const Case& c : cases) b.RawObject(Material(c.name, c.children));
  ASSERT_EQ(Open(b.Build()), OpenResult::Ok);
  for (const Case& c : cases) {
    SourceMaterialPtr m;
    ASSERT_EQ(FetchMaterial(*scene, c.name, m), FetchResult::Ok) << c.name;
    EXPECT_EQ(m->name, c.name);
    EXPECT_EQ(m->diffuse[0], float(c.r) / 255.0f) << c.name;
    EXPECT_EQ(m->diffuse[1], float(c.g) / 255.0f) << c.name;
    EXPECT_EQ(m->diffuse[2], float(c.b) / 255.0f) << c.name;
    EXPECT_EQ(m->textureMap, c.map) << c.name;
  }
  SourceMaterialPtr other;
  EXPECT_EQ(FetchMaterial(*scene, "Other", other), FetchResult::None);
}

TEST_F(SceneTest, EveryColourLevelIsThatLevelOver255) {
  SceneBuilder b;
  for (int k = 0; k < 256; ++k) {
    const auto level = std::uint8_t(k), other = std::uint8_t(255 - k);
    b.Material({"Gamma" + std::to_string(k), std::array<std::uint8_t, 3>{level, other, level}, {}, {}});
    b.Material({"Linear" + std::to_string(k),
                std::array<std::uint8_t, 3>{other, other, other},
                std::array<std::uint8_t, 3>{other, level, other},
                {}});
  }
  ASSERT_EQ(Open(b.Build()), OpenResult::Ok);
  for (int k = 0; k < 256; ++k) {
    const float level = float(k) / 255.0f, other = float(255 - k) / 255.0f;
    SourceMaterialPtr m;
    ASSERT_EQ(FetchMaterial(*scene, "Gamma" + std::to_string(k), m), FetchResult::Ok);
    EXPECT_EQ(m->diffuse[0], level) << k;
    EXPECT_EQ(m->diffuse[1], other) << k;
    ASSERT_EQ(FetchMaterial(*scene, "Linear" + std::to_string(k), m), FetchResult::Ok);
    EXPECT_EQ(m->diffuse[0], other) << k;
    EXPECT_EQ(m->diffuse[1], level) << k;
  }
}

TEST_F(SceneTest, NodeTakesTheFirstOfEachChunkInAnyOrder) {
  const auto node = [](std::uint16_t kind, const std::string& children) { return Chunk(kind, children); };
  std::string nodes =
      node(chunk::kObjectNode, Header("IdLast", 0xFFFF) + Id(1)) +  // the id after the header
      node(chunk::kObjectNode, Id(2) + Id(3) + Header("TwoIds", 0xFFFF)) +
      node(chunk::kObjectNode, Id(4) + Header("FirstHeader", 1) + Header("SecondHeader", 2)) +
      node(chunk::kObjectNode, Id(5) + Header("TwoInstances", 0xFFFF) + Chunk(chunk::kInstanceName, Text("one")) +
                                   Chunk(chunk::kInstanceName, Text("two"))) +
      node(chunk::kObjectNode, Chunk(chunk::kInstanceName, Text("pre")) + Id(6) + Header("InstanceFirst", 0xFFFF)) +
      node(chunk::kObjectNode, Id(7) + Header("EmptyInstance", 0xFFFF) + Chunk(chunk::kInstanceName, Text(""))) +
      node(chunk::kCameraNode, Id(8) + Header("Cam", 0xFFFF) + Chunk(chunk::kInstanceName, "unterminated")) +
      node(chunk::kObjectNode, Id(9) + Header("Extra", 8, "\1\2\3\4")) +  // bytes after the parent id
      node(chunk::kObjectNode, Id(10) + Header("ToIdLast", 1)) +
      node(chunk::kObjectNode, Id(11) + Header("ToFirstId", 2)) +
      node(chunk::kObjectNode, Id(12) + Header("ToSecondId", 3)) +
      node(chunk::kObjectNode, Id(13) + Header("ToTwoInstances", 5)) +
      node(chunk::kObjectNode, Id(14) + Header("ToInstanceFirst", 6)) +
      node(chunk::kObjectNode, Id(15) + Header("ToEmptyInstance", 7)) +
      node(chunk::kObjectNode, Id(16) + Header("ToExtra", 9));
  ASSERT_EQ(Open(Chunk(chunk::kMain, Chunk(chunk::kKeyframer, nodes))), OpenResult::Ok);
  std::vector<std::pair<std::string, std::string>> got;
  for (const ObjectNode& n : ListObjectNodes(*scene)) got.emplace_back(n.name, n.parentName);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"IdLast", ""},
      {"TwoIds", ""},
      {"FirstHeader", "IdLast"},
      {"TwoInstances", ""},
      {"InstanceFirst", ""},
      {"EmptyInstance", ""},
      {"Extra", "Cam"},
      {"ToIdLast", "IdLast"},
      {"ToFirstId", "TwoIds"},
      {"ToSecondId", ""},
      {"ToTwoInstances", "TwoInstances.one"},
      {"ToInstanceFirst", "InstanceFirst.pre"},
      {"ToEmptyInstance", "EmptyInstance"},
      {"ToExtra", "Extra"},
  };
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace brix
