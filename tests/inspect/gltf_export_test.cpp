// brix-inspect --gltf: the SRF mesh it makes, the files it writes, what it
// does with a malformed file, and files of as many variants as an SRF holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "export/engine_scene.h"
#include "export/srf_mesh.h"
#include "tests/cli/run_program.h"
#include "export/gltf_file.h"
#include "export/json_text.h"
#include "tests/readers/encode_records.h"
#include "tests/support/srf_records.h"
#include "tests/support/text_mode.h"
#ifndef _WIN32
#include "tests/support/memory_bound.h"
#endif

namespace brix {
namespace {

using namespace test;

ProgramResult RunInspectProgram(const std::vector<std::string>& args) { return RunProgram(BRIX_INSPECT_PATH, args); }

// Two triangles over four vertices; vertex 2's corners disagree on their
// texture coordinates, so it is copied once.
SrfFile TwoTriangles() {
  SrfFile srf;
  srf.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  srf.normals = {{0, 0, 1}, {0, 0, 2}, {0, 0, 1}, {0, 0, 0}};
  srf.polygons = {{0, 1, 2, 2}, {0, 2, 3, 3}};
  srf.cornerUVs[0] = {{0, 0}, {0, 0}};
  srf.cornerUVs[1] = {{1, 0}, {0.5f, 0.25f}};
  srf.cornerUVs[2] = {{1, 1}, {0, 1}};
  srf.cornerUVs[3] = srf.cornerUVs[2];
  srf.variants.push_back({"smile", {{0, 0, 0}, {1, 0, 0}, {1, 1, 3}, {0, 1, 0}}, 0});
  return srf;
}

TEST(SrfMeshTest, SplitsVerticesWhoseCornersDifferAndKeepsTheRest) {
  const AssetMesh mesh = SrfMesh(TwoTriangles(), "plate");
  ASSERT_EQ(mesh.positions.size(), 5u);
  EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 4, 3}));
  EXPECT_EQ(mesh.positions[4], (Vector3{1, 1, 0}));
  // v counted from the top, as glTF has it.
  EXPECT_EQ(mesh.texCoords[2].v, 0.0f);
  EXPECT_EQ(mesh.texCoords[4].u, 0.5f);
  EXPECT_EQ(mesh.texCoords[4].v, 0.75f);
  EXPECT_EQ(mesh.texCoords[3].v, 0.0f);
  // Normals of unit length; a zero one points up.
  EXPECT_EQ(mesh.normals[1], (Vector3{0, 0, 1}));
  EXPECT_EQ(mesh.normals[3], (Vector3{0, 1, 0}));
  ASSERT_EQ(mesh.targets.size(), 1u);
  EXPECT_EQ(mesh.targets[0].name, "smile");
  EXPECT_EQ(mesh.targets[0].displacements[2], (Vector3{0, 0, 3}));
  EXPECT_EQ(mesh.targets[0].displacements[4], (Vector3{0, 0, 3}));  // the copy moves with its vertex
}

// Writes value through json as its members and elements come.
void Walk(JsonText& json, const nlohmann::json& value) {
  if (value.is_object()) {
    json.BeginObject();
    for (const auto& [key, member] : value.items()) Walk(json.Key(key), member);
    json.EndObject();
  } else if (value.is_array()) {
    json.BeginArray();
    for (const nlohmann::json& element : value) Walk(json, element);
    json.EndArray();
  } else if (value.is_number_float()) {
    json.Real(value.get<double>());
  } else if (value.is_number_unsigned()) {
    json.Unsigned(value.get<std::uint64_t>());
  } else if (value.is_number_integer()) {
    json.Integer(value.get<std::int64_t>());
  } else if (value.is_string()) {
    json.String(value.get<std::string>());
  } else {
    json.Null();
  }
}

TEST(JsonTextTest, LaysOutAsNlohmannJsonDumps) {
  const char* documents[] = {
      R"({})",
      R"([])",
      R"({"a":{},"b":[],"c":[{}],"d":[[]]})",
      R"({"accessors":[{"count":3,"max":[1.0,0.5,-0.0],"min":[1e-07,-3.4e+38,0.1]}],"scene":0})",
      R"({"name":"t\u0001\"\\\né","nodes":[0,1,2],"weights":[0.0,0.0],"x":null,"y":-5})",
  };
  for (const char* text : documents) {
    SCOPED_TRACE(text);
    const nlohmann::json document = nlohmann::json::parse(text);
    JsonText compact(JsonText::Layout::Compact), indented(JsonText::Layout::Indented);
    Walk(compact, document);
    Walk(indented, document);
    EXPECT_EQ(compact.text(), document.dump());
    EXPECT_EQ(indented.text(), document.dump(2));
  }
}

TEST(GltfExportTest, WritesBothFormsWithMorphTargetsNamed) {
  TempDir dir;
  const GltfAsset asset = SrfScene(TwoTriangles(), "plate");
  struct Case {
    const char* out;
    bool binary;
  };
  for (const Case& c : {Case{"plate one.gltf", false}, Case{"plate.glb", true}}) {
    SCOPED_TRACE(c.out);
    const std::string path = dir.File(c.out);
    ASSERT_TRUE(WriteGltfFile(asset, path, c.binary ? GltfForm::Binary : GltfForm::Text));
    std::string json = ReadBytes(path);
    if (c.binary) {
      ASSERT_EQ(json.substr(0, 4), "glTF");
      const std::uint32_t length = std::uint8_t(json[12]) | std::uint8_t(json[13]) << 8;
      json = json.substr(20, length);
    }
    const nlohmann::json doc = nlohmann::json::parse(json);
    EXPECT_EQ(doc["meshes"][0]["extras"]["targetNames"], nlohmann::json::array({"smile"}));
    EXPECT_EQ(doc["nodes"][0]["name"], "plate");
    const int position = doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"];
    EXPECT_EQ(doc["accessors"][position]["count"], 5);
    EXPECT_EQ(doc["accessors"][position]["max"], nlohmann::json::array({1.0, 1.0, 0.0}));
    if (!c.binary) {
      // The buffer's file name as a URI.
      EXPECT_EQ(doc["buffers"][0]["uri"], "plate%20one.bin");
      EXPECT_EQ(doc["buffers"][0]["byteLength"], ReadBytes(dir.File("plate one.bin")).size());
    }
  }
}

// An SRF of srf_format::kMaxVariants - 1 variants of a triangle, each
// moving one corner its own way, or of no vertices at all. (Not used on
// Windows, which has no memory bound of a child.)
[[maybe_unused]] SrfFile ManyVariants(bool vertices) {
  SrfFile srf;
  if (vertices) {
    srf.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    srf.normals.assign(3, Vector3{0, 0, 1});
    srf.polygons = {{0, 1, 2, 2}};
    for (auto& corner : srf.cornerUVs) corner.assign(1, TexCoord{});
  }
  for (std::size_t i = 0; i + 1 < srf_format::kMaxVariants; ++i) {
    SrfVariant variant{"v" + std::to_string(i), srf.positions, 0};
    if (vertices) variant.positions[2].z = float(i);
    srf.variants.push_back(std::move(variant));
  }
  return srf;
}

TEST(GltfExportTest, AsManyVariantsAsAnSrfHoldsAreWrittenWithinMemoryAndComeBack) {
#ifdef _WIN32
  GTEST_SKIP() << "the memory bound is POSIX's (an address space limit in a child)";
#else
  for (const bool vertices : {false, true}) {
    for (const char* form : {".glb", ".gltf"}) {
      SCOPED_TRACE(std::string(vertices ? "a triangle's" : "no vertices'") + " variants, " + form);
      TempDir dir;
      const std::string srf = dir.File("many.SRF");
      const std::string bytes = EncodeSrf(ManyVariants(vertices));
      WriteBytes(srf, bytes);
      const std::string gltf = dir.File(std::string("out/many") + form);
      std::filesystem::create_directory(dir.File("out"));
      EXPECT_TRUE(WithinMemory(MemoryBoundFor(bytes.size()), [&] {
        ReadProblems problems;
        GltfAsset asset;
        GltfForm gltfForm = GltfForm::Binary;
        return ReadEngineScene(srf, std::nullopt, problems, asset) && GltfFormOfPath(gltf, gltfForm) &&
               WriteGltfFile(std::move(asset), gltf, gltfForm).ok();
      }));
      if (!vertices) continue;  // no run makes an SRF of a mesh without vertices
      // Within what brix-convert reads, and every variant back under its name.
      std::filesystem::create_directory(dir.File("back"));
      const ProgramResult back = RunConvert({"--muscle", "-o", dir.File("back/"), gltf});
      ASSERT_EQ(back.exitStatus, 0) << back.out;
      const SrfFile read = ParsedSrf(ReadBytes(dir.File("back/many.SRF")));
      ASSERT_EQ(read.variants.size(), srf_format::kMaxVariants - 1);
      EXPECT_EQ(read.variants.front().name, "v0");
      EXPECT_EQ(read.variants.back().name, "v" + std::to_string(srf_format::kMaxVariants - 2));
    }
  }
#endif
}

TEST(GltfExportTest, WhatBrixCouldNotReadBackIsRefusedAndNotWritten) {
  // A piece of 10,000 parts of one triangle each: its GLB holds more
  // records than Brix's glTF reader takes from a file of that size.
  TempDir dir;
  SrfFile triangle;
  triangle.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  triangle.normals.assign(3, Vector3{0, 0, 1});
  triangle.polygons = {{0, 1, 2, 2}};
  for (auto& corner : triangle.cornerUVs) corner.assign(1, TexCoord{});
  WriteBytes(dir.File("a.SRF"), EncodeSrf(triangle));
  std::string furn = "ASM many\nCAT FUR\nSOUL S\nSCALE 1.000 1.000 1.000\n\n";
  for (int i = 0; i < 10000; ++i) furn += "_" + std::to_string(i) + "a:\tSCALE 1.000 1.000 1.000\n\tSRF a\n\n";
  WriteBytes(dir.File("many.Furn"), Crlf(furn));
  ASSERT_EQ(RunInspectProgram({"--check", dir.File("many.Furn")}).out, "");
  const ProgramResult refused = RunInspectProgram({"--gltf", dir.File("many.glb"), dir.File("many.Furn")});
  EXPECT_EQ(refused.exitStatus, 1);
  const std::string start = "brix-inspect: cannot write " + dir.File("many.glb") + ": Brix could not read it back: it holds ";
  EXPECT_EQ(refused.err.rfind(start, 0), 0u) << refused.err;
  EXPECT_NE(refused.err.find(", more than Brix reads from a file of its size\n"), std::string::npos) << refused.err;
  EXPECT_FALSE(FileExists(dir.File("many.glb")));
}

TEST(GltfExportTest, MalformedFileGivesNoSceneAndItsProblemsAsCheckPrintsThem) {
  TempDir dir;
  WriteBytes(dir.File("cut.SRF"), std::string("\x02\x00\x00\x00\x05\x00\x00\x00\x00", 9));
  const ProgramResult check = RunInspectProgram({"--check", dir.File("cut.SRF")});
  const ProgramResult gltf = RunInspectProgram({"--gltf", dir.File("cut.glb"), dir.File("cut.SRF")});
  EXPECT_EQ(gltf.exitStatus, 1);
  EXPECT_FALSE(check.out.empty());
  EXPECT_EQ(gltf.out, check.out);
  EXPECT_FALSE(FileExists(dir.File("cut.glb")));
  const ProgramResult missing = RunInspectProgram({"--gltf", dir.File("none.glb"), dir.File("none.SRF")});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_FALSE(FileExists(dir.File("none.glb")));
  EXPECT_EQ(RunInspectProgram({"--gltf", dir.File("cut.obj"), dir.File("cut.SRF")}).exitStatus, 2);
}

}  // namespace
}  // namespace brix
