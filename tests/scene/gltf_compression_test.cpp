// Compressed glTF: Draco primitives and meshopt buffer views give the files
// of their uncompressed twin; quantized attributes and texture transforms;
// corrupt or oversized streams make the mesh malformed with a reason;
// ordinary compressed files are read, and streams whose counts would
// decode to far more than the files hold are refused, within the memory
// bound.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "common/recording_host.h"
#include "scene/gltf/gltf_scene.h"
#include "tests/support/gltf_compress.h"
#include "tests/support/memory_bound.h"
#include "tests/support/scene_builder.h"
#include "tests/support/scene_calls.h"
#include "writers/general_import.h"

namespace brix {
namespace {

using namespace test;
using nlohmann::json;

// Draco starts each triangle at its lowest corner (its winding kept), so
// the twin's triangles start there too.
SceneBuilder TwinScene() {
  // Only face 0 is in the Red group and face 1 is left out of it, so the comparison also covers a
  // mesh whose faces do not share one material.
  MeshSpec wall = QuadMesh("Wall", {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}}, {0, 1, 2}, {0, 2, 3});
  wall.texCoords = {{0.25f, 0.75f}, {1, 0}, {0, 1}, {0.1f, 0.3f}};
  wall.groups = {{"Red", {0}}};
  MeshSpec roof = QuadMesh("Roof", {{{-1, -2, 5}, {1, -2, 5}, {1, 2, 6}, {-1, 2, 6}}}, {0, 1, 3}, {1, 2, 3});
  SceneBuilder b;
  b.Material({"Red", std::array<std::uint8_t, 3>{200, 10, 0}, std::nullopt, std::string("red.bmp")})
      .Mesh(wall)
      .Mesh(roof)
      .Mesh(TriangleMesh("Flag", {0, 0, 7}, {0, 1, 8}, {0, 0, 9}));
  return b;
}

// What one import left behind, in a form that can be compared with another import of the same
// scene.
struct Converted {
  std::map<std::string, std::string> files;  // by name
  std::string log;
};

std::map<std::string, std::string> FilesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadBytes(entry.path().string());
  return files;
}

// The general import's SRF files and template of the scene files.
Converted Convert(const std::vector<SceneFile>& files) {
  TempDir in, out;
  RecordingHost host;
  RunContext run(host);
  const std::string path = WriteSceneFiles(in.path(), files);
  EXPECT_EQ(RunGeneralImport(run, path, std::nullopt, out.path(), true, true, nullptr), 0) << host.log;
  Converted c;
  c.files = FilesIn(out.path());
  c.log = host.log;
  // The folders' names aside.
  for (const std::string& folder : {in.path(), out.path()})
    for (std::size_t at; (at = c.log.find(folder)) != std::string::npos;) c.log.replace(at, folder.size(), "/");
  return c;
}

// The uncompressed scene is imported once as the yardstick, then its compressed forms must give
// the same file names, the same bytes and the same log. The log matters because a warning about a
// compressed form would leave the files equal.
TEST(GltfCompressionTest, DracoAndMeshoptGiveTheFilesOfTheUncompressedTwin) {
  const std::vector<SceneFile> twin = TwinScene().BuildAs(SceneForm::Gltf, "scene");
  const Converted want = Convert(twin);
  // Stops the test if the twin itself gave too little: two imports that both wrote nothing would
  // otherwise compare as equal.
  ASSERT_EQ(want.files.size(), 4u);  // three SRF files and the template
  // Sequential and Sequence are the encodings used here because files are compared byte for byte.
  // The encodings that reorder triangles are compared as sets of triangles in
  // StreamsThatReorderGiveTheTwinsTriangles.
  const struct {
    const char* name;
    std::vector<SceneFile> files;
  } forms[] = {{"Draco", DracoCompressed(twin, DracoMethod::Sequential)},
               {"meshopt", MeshoptCompressed(twin, MeshoptIndexes::Sequence)}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    const Converted got = Convert(form.files);
    EXPECT_EQ(got.files, want.files);
    EXPECT_EQ(got.log, want.log);
  }
}

// The triangles of a mesh as corner positions, whatever the order of its
// vertices and faces.
std::multiset<std::array<float, 9>> Triangles(const SourceMesh& mesh) {
  // A multiset and not a set, so a triangle that a decoder returns twice, or loses one copy of,
  // still makes the comparison fail.
  std::multiset<std::array<float, 9>> out;
  for (const SourceFace& f : mesh.faces) {
    // Corners are looked up as positions, so renumbered vertices make no difference. The loop
    // below turns (1,0,0) (0,0,0) (0,1,0) once, to (0,0,0) (0,1,0) (1,0,0). A triangle of the
    // opposite winding cannot be turned into the same list, so a flipped face still shows. Floats
    // are compared exactly.
    std::array<Vector3, 3> c = {mesh.vertices[f.indices[0]], mesh.vertices[f.indices[1]], mesh.vertices[f.indices[2]]};
    // Rotated to start at the smallest corner, keeping the winding.
    auto less = [](const Vector3& a, const Vector3& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); };
    while (less(c[1], c[0]) || less(c[2], c[0])) std::rotate(c.begin(), c.begin() + 1, c.end());
    out.insert({c[0].x, c[0].y, c[0].z, c[1].x, c[1].y, c[1].z, c[2].x, c[2].y, c[2].z});
  }
  return out;
}

class GltfCompressedRead : public ::testing::Test {
protected:
  OpenResult Read(const std::vector<SceneFile>& files) {
    const std::string path = WriteSceneFiles(dir.path(), files);
    return WithReason(ReadGltfScene(run, path, ReadBytes(path), false, scene), why);
  }
  OpenResult Read(const std::string& text) { return Read(std::vector<SceneFile>{{"scene.gltf", text}}); }
  std::string Fetch(std::size_t i, SourceMesh& mesh) {
    EXPECT_LT(i, scene.meshes.size());
    if (i >= scene.meshes.size()) return "no mesh";
    mesh = scene.meshes[i].mesh;
    return scene.decodeMesh ? ReasonOf(scene.decodeMesh(i, mesh)) : std::string();
  }

  TempDir dir;
  RecordingHost host;
  // Declared after host, because members are built in the order of their declaration and this one
  // is built from host.
  RunContext run{host};
  DecodedScene scene;
  std::string why;
};

// The corners of each face, in order.
std::vector<std::array<std::uint16_t, 3>> Corners(const SourceMesh& mesh) {
  std::vector<std::array<std::uint16_t, 3>> out;
  for (const SourceFace& f : mesh.faces) out.push_back({f.indices[0], f.indices[1], f.indices[2]});
  return out;
}

// Meshes whose attributes and indexes share meshopt views, fetched from
// several threads at once (each mesh twice), are the uncompressed twin's.
TEST_F(GltfCompressedRead, MeshesSharingViewsFetchedAtOnceAreTheTwins) {
  constexpr std::size_t kMeshes = 12;
  SceneBuilder b;
  for (std::size_t m = 0; m < kMeshes; ++m)
    b.Mesh(BoxMesh("Box" + std::to_string(m), {float(m), 0, 0}, {float(m) + 1, 2, 4}));
  const std::vector<SceneFile> twin = b.BuildAs(SceneForm::Gltf, "boxes");
  ASSERT_EQ(Read(twin), OpenResult::Ok) << why;
  std::vector<SourceMesh> want(kMeshes);
  for (std::size_t i = 0; i < kMeshes; ++i) ASSERT_EQ(Fetch(i, want[i]), "");
  ASSERT_EQ(Read(MeshoptCompressed(twin, MeshoptIndexes::Sequence, MeshoptViews::SharedByKind)), OpenResult::Ok)
      << why;
  std::vector<SourceMesh> got(2 * kMeshes);
  std::vector<std::string> problems(2 * kMeshes);
  {
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < got.size(); ++k)
      threads.emplace_back([&, k] {
        got[k] = scene.meshes[k % kMeshes].mesh;
        problems[k] = ReasonOf(scene.decodeMesh(k % kMeshes, got[k]));
      });
    for (std::thread& thread : threads) thread.join();
  }
  for (std::size_t k = 0; k < got.size(); ++k) {
    SCOPED_TRACE(k);
    const SourceMesh& w = want[k % kMeshes];
    EXPECT_EQ(problems[k], "");
    EXPECT_EQ(got[k].name, w.name);
    EXPECT_EQ(got[k].vertices, w.vertices);
    EXPECT_EQ(Corners(got[k]), Corners(w));
    EXPECT_EQ(got[k].texCoords.size(), w.texCoords.size());
  }
}

// Draco's edgebreaker and meshopt's triangle codec reorder triangles and
// their corners.
TEST_F(GltfCompressedRead, StreamsThatReorderGiveTheTwinsTriangles) {
  SceneBuilder b;
  b.Mesh(BoxMesh("Box", {0, 0, 0}, {1, 2, 4}));
  const std::vector<SceneFile> twin = b.BuildAs(SceneForm::Gltf, "twin");
  ASSERT_EQ(Read(twin), OpenResult::Ok) << why;
  // Fetched before the compressed forms are read, since they replace the contents of scene.
  SourceMesh want;
  ASSERT_EQ(Fetch(0, want), "");
  const struct {
    const char* name;
    std::vector<SceneFile> files;
  } forms[] = {{"edgebreaker", DracoCompressed(twin, DracoMethod::Edgebreaker)},
               {"meshopt triangles", MeshoptCompressed(twin, MeshoptIndexes::Triangles)}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    ASSERT_EQ(Read(form.files), OpenResult::Ok) << why;
    SourceMesh got;
    ASSERT_EQ(Fetch(0, got), "");
    // Triangles sees positions only and would not notice a decoder that splits shared corners into
    // extra vertices. The vertex count catches that.
    EXPECT_EQ(got.vertices.size(), want.vertices.size());
    EXPECT_EQ(Triangles(got), Triangles(want));
  }
}

// A triangle whose positions and texture coordinates are given as raw
// components of a type: KHR_mesh_quantization.
TEST_F(GltfCompressedRead, QuantizedPositionsAndTextureCoordinates) {
  // Normalized integers are divided by the largest value of their type, and signed ones are held
  // at -1: 51 / 255 gives 0.2, 13107 / 65535 gives 0.2, and -128 / 127 would fall below -1 and
  // becomes -1. The case that is not normalized keeps its numbers, so -300 stays -300.
  struct Case {
    int type;  // glTF component type
    bool normalized;
    std::vector<int> positions;        // 9 raw components
    std::vector<int> uvs;              // 6 raw components
    std::vector<float> wantPositions;  // glTF's frame, before y up to z up
    std::vector<float> wantUvs;        // glTF's frame
  } cases[] = {
      {5120,
       true,
       {127, 0, -127, -128, 64, 0, 0, 0, 127},
       {127, 0, 0, 127, -128, 0},
       {1, 0, -1, -1, 64 / 127.f, 0, 0, 0, 1},
       {1, 0, 0, 1, -1, 0}},
      {5121,
       true,
       {255, 0, 0, 0, 51, 0, 0, 0, 255},
       {255, 0, 0, 255, 51, 0},
       {1, 0, 0, 0, 0.2f, 0, 0, 0, 1},
       {1, 0, 0, 1, 0.2f, 0}},
      {5122,
       false,
       {-300, 2, 0, 7, 0, 0, 0, 0, 9},
       {0, 0, 1, 0, 0, 1},
       {-300, 2, 0, 7, 0, 0, 0, 0, 9},
       {0, 0, 1, 0, 0, 1}},
      {5123,
       true,
       {65535, 0, 0, 0, 65535, 0, 0, 0, 0},
       {65535, 65535, 0, 0, 13107, 0},
       {1, 0, 0, 0, 1, 0, 0, 0, 0},
       {1, 1, 0, 0, 0.2f, 0}},
      {5122,
       true,
       {32767, 0, -32768, 0, -32767, 0, 0, 0, 0},
       {32767, 0, 0, 0, 0, 0},
       {1, 0, -1, 0, -1, 0, 0, 0, 0},
       {1, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // 5120 and 5121 are the one-byte types, 5122 and 5123 the two-byte ones.
    const int size = c.type <= 5121 ? 1 : 2;
    // Each vertex's position padded to 4 bytes, as the extension asks.
    const std::size_t stride = size == 1 ? 4 : 8;
    std::string bin(3 * stride, '\0');
    // Writes one component with its low byte first, as glTF stores numbers. A negative value keeps
    // its two's complement bits: -300 is 0xFED4 and is stored as D4 FE.
    auto put = [&](std::size_t at, int v) {
      bin[at] = char(v & 0xFF);
      if (size == 2) bin[at + 1] = char((v >> 8) & 0xFF);
    };
    // i / 3 is the vertex and i % 3 the axis. For two-byte components i = 5, the z of vertex 1,
    // goes to 1 * 8 + 2 * 2 = 12.
    for (std::size_t i = 0; i < 9; ++i) put((i / 3) * stride + (i % 3) * std::size_t(size), c.positions[i]);
    // The texture coordinates follow at byte 12 for one-byte types and at 24 for two-byte ones.
    // They are packed without padding, so their view has no byteStride.
    const std::size_t uvOffset = bin.size();
    bin.resize(uvOffset + 6 * std::size_t(size));
    for (std::size_t i = 0; i < 6; ++i) put(uvOffset + i * std::size_t(size), c.uvs[i]);
    // In nlohmann's brace lists a list of pairs that begin with a string becomes an object and
    // other lists become arrays. The seemingly spare braces around "nodes" or "buffer" therefore
    // make an array that holds one object; removing a pair changes the document's shape.
    json root = {
        {"asset", {{"version", "2.0"}}},
        {"extensionsUsed", {"KHR_mesh_quantization"}},
        {"extensionsRequired", {"KHR_mesh_quantization"}},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"name", "Q"}, {"mesh", 0}}}},
        {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}, {"TEXCOORD_0", 1}}}}}}}}},
        {"accessors",
         {{{"bufferView", 0}, {"componentType", c.type}, {"normalized", c.normalized}, {"count", 3}, {"type", "VEC3"}},
          {{"bufferView", 1},
           {"componentType", c.type},
           {"normalized", c.normalized},
           {"count", 3},
           {"type", "VEC2"}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteLength", uvOffset}, {"byteStride", stride}},
          {{"buffer", 0}, {"byteOffset", uvOffset}, {"byteLength", 6 * size}}}},
        {"buffers", {{{"byteLength", bin.size()}, {"uri", "scene.bin"}}}}};
    ASSERT_EQ(Read({{"scene.gltf", root.dump()}, {"scene.bin", bin}}), OpenResult::Ok) << why;
    SourceMesh m;
    ASSERT_EQ(Fetch(0, m), "");
    ASSERT_EQ(m.vertices.size(), 3u);
    ASSERT_EQ(m.texCoords.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      // The reader turns glTF's (x, y, z) into (x, -z, y) and v into 1 - v. The first case's
      // vertex 0 is (1, 0, -1) in glTF's frame and must arrive as (1, 1, 0).
      const float* p = &c.wantPositions[3 * i];
      EXPECT_NEAR(m.vertices[i].x, p[0], 1e-6) << i;
      EXPECT_NEAR(m.vertices[i].y, -p[2], 1e-6) << i;
      EXPECT_NEAR(m.vertices[i].z, p[1], 1e-6) << i;
      EXPECT_NEAR(m.texCoords[i].u, c.wantUvs[2 * i], 1e-6) << i;
      EXPECT_NEAR(m.texCoords[i].v, 1 - c.wantUvs[2 * i + 1], 1e-6) << i;
    }
  }
}

TEST_F(GltfCompressedRead, TheBaseColourTexturesTransformMovesItsCoordinates) {
  const std::vector<float> data = {0,    0,    0, 1, 0, 0, 0, 1, 0,  // positions
                                   0,    0,    1, 0, 0, 1,           // TEXCOORD_0
                                   0.5f, 0.5f, 0, 0, 1, 1};          // TEXCOORD_1
  // Positions take bytes 0 to 35, TEXCOORD_0 bytes 36 to 59 and TEXCOORD_1 bytes 60 to 83, which
  // the buffer views below repeat. A change to the data must be made there too.
  std::string bin(reinterpret_cast<const char*>(data.data()), data.size() * sizeof(float));
  auto doc = [&](json transform) {
    json texture = {{"index", 0}};
    // A null transform leaves the extension out altogether, which gives the case of untouched
    // coordinates.
    if (!transform.is_null()) texture["extensions"] = {{"KHR_texture_transform", transform}};
    return json{{"asset", {{"version", "2.0"}}},
                {"scenes", {{{"nodes", {0}}}}},
                {"nodes", {{{"name", "T"}, {"mesh", 0}}}},
                {"meshes",
                 {{{"primitives",
                    {{{"attributes", {{"POSITION", 0}, {"TEXCOORD_0", 1}, {"TEXCOORD_1", 2}}}, {"material", 0}}}}}}},
                {"materials", {{{"name", "M"}, {"pbrMetallicRoughness", {{"baseColorTexture", texture}}}}}},
                {"textures", {{{"source", 0}}}},
                {"images", {{{"uri", "m.png"}}}},
                {"accessors",
                 {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
                  {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}},
                  {{"bufferView", 2}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}}}},
                {"bufferViews",
                 {{{"buffer", 0}, {"byteLength", 36}},
                  {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 24}},
                  {{"buffer", 0}, {"byteOffset", 60}, {"byteLength", 24}}}},
                {"buffers", {{{"byteLength", bin.size()}, {"uri", "scene.bin"}}}}}
        .dump();
  };
  const double quarter = std::acos(0.0);  // a quarter turn
  // The scale comes first, then the rotation, then the offset. In the case with all three, (1, 0)
  // is scaled to (2, 0), turned to (0, -2) and moved to (1, -2). A texCoord inside the transform
  // takes the place of the texture's own set: (0.5, 0.5) of TEXCOORD_1 scaled by (2, 4) gives (1,
  // 2).
  struct Case {
    json transform;
    std::vector<float> want;  // u, v in glTF's frame for each vertex
  } cases[] = {
      {nullptr, {0, 0, 1, 0, 0, 1}},
      {{{"offset", {0.5, -1}}}, {0.5f, -1, 1.5f, -1, 0.5f, 0}},
      {{{"scale", {2, 3}}}, {0, 0, 2, 0, 0, 3}},
      // Rotation turns (1, 0) to (0, -1) and (0, 1) to (1, 0).
      {{{"rotation", quarter}}, {0, 0, 0, -1, 1, 0}},
      {{{"offset", {1, 0}}, {"rotation", quarter}, {"scale", {2, 2}}}, {1, 0, 1, -2, 3, 0}},
      {{{"texCoord", 1}}, {0.5f, 0.5f, 0, 0, 1, 1}},
      {{{"texCoord", 1}, {"scale", {2, 4}}}, {1, 2, 0, 0, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transform.dump());
    // The image m.png is not written: reading the scene needs its name and not its pixels.
    ASSERT_EQ(Read({{"scene.gltf", doc(c.transform)}, {"scene.bin", bin}}), OpenResult::Ok) << why;
    SourceMesh m;
    ASSERT_EQ(Fetch(0, m), "");
    ASSERT_EQ(m.texCoords.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(m.texCoords[i].u, c.want[2 * i], 1e-6) << i;
      // Coordinates outside 0 to 1 are kept and not wrapped: v = -1 after the offset arrives as 1
      // - (-1) = 2.
      EXPECT_NEAR(m.texCoords[i].v, 1 - c.want[2 * i + 1], 1e-6) << i;
    }
  }
}

// The scene still opens in these cases, and the fault shows as the text that decoding the mesh
// returns. One bad mesh therefore does not cost the others.
TEST_F(GltfCompressedRead, CorruptOrOversizedStreamsMakeTheMeshMalformed) {
  SceneBuilder b;
  b.Mesh(BoxMesh("Box", {0, 0, 0}, {1, 2, 4}));
  const std::vector<SceneFile> twin = b.BuildAs(SceneForm::Gltf, "scene");
  struct Case {
    const char* name;
    std::vector<SceneFile> files;
    std::string problem;
  };
  std::vector<Case> cases;
  {
    std::vector<SceneFile> f = DracoCompressed(twin, DracoMethod::Edgebreaker);
    // The first 16 bytes stay, so the stream is still taken for a Draco mesh and fails later,
    // while decoding. Changing byte 0 instead, as a case below does, gives a different message.
    for (std::size_t i = 16; i < f[1].bytes.size(); ++i) f[1].bytes[i] = char(f[1].bytes[i] ^ 0x5A);
    cases.push_back({"Draco bytes changed", f, "its Draco stream cannot be decoded"});
  }
  {
    std::vector<SceneFile> f = DracoCompressed(twin, DracoMethod::Sequential);
    json root = json::parse(f[0].bytes);
    root["accessors"][1]["count"] = 33;  // 11 triangles where the stream holds 12
    f[0].bytes = root.dump();
    cases.push_back({"Draco counts", f, "its Draco stream does not hold the accessors' counts"});
  }
  {
    std::vector<SceneFile> f = DracoCompressed(twin, DracoMethod::Sequential);
    f[1].bytes[0] = 'X';
    cases.push_back({"no Draco stream", f, "its Draco stream is no mesh that can be decoded"});
  }
  {
    std::vector<SceneFile> f = MeshoptCompressed(twin, MeshoptIndexes::Triangles);
    // Byte 0 is kept and the rest overwritten, so the stream's length still agrees with the JSON
    // and the failure comes from its contents.
    for (std::size_t i = 1; i < f[1].bytes.size(); ++i) f[1].bytes[i] = char(0xFF);
    cases.push_back({"meshopt bytes changed", f, "buffer view 0 has a meshopt stream that cannot be decoded"});
  }
  {
    // A view that claims more vertices than the scene's files may decode to.
    std::vector<SceneFile> f = MeshoptCompressed(twin, MeshoptIndexes::Triangles);
    json root = json::parse(f[0].bytes);
    root["bufferViews"][0]["extensions"]["EXT_meshopt_compression"]["count"] = 1 << 24;
    // Count and byteLength must agree, or the view could be refused for that instead: 2^24
    // vertices of 12 bytes are 12 << 24 bytes. The buffer is raised to 13 << 24 so that the view
    // still fits in it.
    root["bufferViews"][0]["byteLength"] = std::size_t(12) << 24;
    root["buffers"][1]["byteLength"] = std::size_t(13) << 24;
    f[0].bytes = root.dump();
    cases.push_back({"meshopt count", f, "buffer view 0 decodes to more bytes than the scene's files allow"});
  }
  {
    std::vector<SceneFile> f = MeshoptCompressed(twin, MeshoptIndexes::Triangles);
    json root = json::parse(f[0].bytes);
    // The stream's bytes are untouched here; the view is refused for what its JSON asks for.
    root["bufferViews"][1]["extensions"]["EXT_meshopt_compression"]["filter"] = "OCTAHEDRAL";
    f[0].bytes = root.dump();
    cases.push_back({"meshopt filter", f, "buffer view 1 has a meshopt mode, filter or stride that cannot be decoded"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Read(c.files), OpenResult::Ok) << why;
    SourceMesh m;
    EXPECT_EQ(Fetch(0, m), c.problem);
  }
}

// A flat grid of 250 x 250 vertices (62500) with texture coordinates, as
// its uncompressed glTF.
MeshSpec Grid(const std::string& name, float height) {
  constexpr int kSide = 250;
  MeshSpec grid;
  grid.name = name;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      grid.points.push_back({float(x), float(y), height});
      grid.texCoords.push_back({float(x) / (kSide - 1), float(y) / (kSide - 1)});
    }
  for (int y = 0; y + 1 < kSide; ++y)
    for (int x = 0; x + 1 < kSide; ++x) {
      const auto at = [](int gx, int gy) { return std::uint16_t(gy * kSide + gx); };
      grid.faces.push_back({at(x, y), at(x + 1, y), at(x, y + 1)});
      grid.faces.push_back({at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)});
    }
  return grid;
}

std::vector<SceneFile> GridTwin() {
  SceneBuilder b;
  b.Mesh(Grid("Grid", 0));
  return b.BuildAs(SceneForm::Gltf, "grid");
}

// gltf-pipeline's defaults: edgebreaker at compression level 7 (speed 3),
// positions quantized to 14 bits, normals to 10, texture coordinates to 12.
DracoSettings PipelineDefaults() {
  DracoSettings settings;
  settings.method = DracoMethod::Edgebreaker;
  settings.speed = 3;
  settings.positionBits = 14;
  settings.normalBits = 10;
  settings.texCoordBits = 12;
  settings.normals = true;
  return settings;
}

// Each decoded vertex lies within the quantization of the twin's vertex of
// the same grid place (the grid's steps are 1 apart, so rounding finds it),
// with its texture coordinates, and the triangles are the twin's.
TEST_F(GltfCompressedRead, OrdinaryCompressedGridsReadAsTheirTwinWithinTheQuantization) {
  const std::vector<SceneFile> twin = GridTwin();
  ASSERT_EQ(Read(twin), OpenResult::Ok) << why;
  SourceMesh want;
  ASSERT_EQ(Fetch(0, want), "");
  ASSERT_EQ(want.vertices.size(), 62500u);
  const Converted wantFiles = Convert(twin);
  const struct {
    const char* name;
    std::vector<SceneFile> files;
    double positionStep, texCoordStep;  // the largest error of a quantized value
  } forms[] = {{"Draco as gltf-pipeline writes it", DracoCompressed(twin, PipelineDefaults()), 249.0 / 16383, 1.0 / 4095},
               {"meshopt", MeshoptCompressed(twin, MeshoptIndexes::Triangles), 0, 0}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    ASSERT_EQ(Read(form.files), OpenResult::Ok) << why;
    SourceMesh got;
    ASSERT_EQ(Fetch(0, got), "");
    ASSERT_EQ(got.vertices.size(), want.vertices.size());
    ASSERT_EQ(got.texCoords.size(), want.texCoords.size());
    ASSERT_EQ(got.faces.size(), want.faces.size());
    // The twin's vertex at each place of the grid (x, and y as the glTF
    // frame turned back gives it), and the decoded vertex's index there.
    std::vector<std::size_t> place(got.vertices.size());
    for (std::size_t i = 0; i < got.vertices.size(); ++i) {
      const Vector3& p = got.vertices[i];
      const std::size_t at = std::size_t(std::lround(p.y)) * 250 + std::size_t(std::lround(p.x));
      ASSERT_LT(at, want.vertices.size()) << i;
      place[i] = at;
      const Vector3& q = want.vertices[at];
      const double tolerance = form.positionStep + 1e-4;
      EXPECT_NEAR(p.x, q.x, tolerance) << i;
      EXPECT_NEAR(p.y, q.y, tolerance) << i;
      EXPECT_NEAR(p.z, q.z, tolerance) << i;
      EXPECT_NEAR(got.texCoords[i].u, want.texCoords[at].u, form.texCoordStep + 1e-6) << i;
      EXPECT_NEAR(got.texCoords[i].v, want.texCoords[at].v, form.texCoordStep + 1e-6) << i;
    }
    // Triangles by their grid places, each rotated to start at its lowest.
    auto triangles = [](const SourceMesh& mesh, const std::vector<std::size_t>* places) {
      std::multiset<std::array<std::size_t, 3>> out;
      for (const SourceFace& f : mesh.faces) {
        std::array<std::size_t, 3> t;
        for (std::size_t k = 0; k < 3; ++k) t[k] = places ? (*places)[f.indices[k]] : f.indices[k];
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        out.insert(t);
      }
      return out;
    };
    EXPECT_EQ(triangles(got, &place), triangles(want, nullptr));
    // The run writes the same files, of the same sizes.
    const Converted gotFiles = Convert(form.files);
    ASSERT_EQ(gotFiles.files.size(), wantFiles.files.size());
    for (const auto& [name, bytes] : wantFiles.files) {
      ASSERT_EQ(gotFiles.files.count(name), 1u) << name;
      EXPECT_EQ(gotFiles.files.at(name).size(), bytes.size()) << name;
    }
  }
}

// Read in a child whose address space may grow by 16 times the scene's
// bytes and 64 MB, every mesh fetched: ordinary compressed files are read,
// streams that would decode to far more than the files hold are refused
// with their reason.
TEST(GltfCompressedBombsTest, RefusedOrReadWithinMemory) {
  SceneBuilder b;
  b.Mesh(BoxMesh("Box", {0, 0, 0}, {1, 2, 4}));
  const std::vector<SceneFile> box = b.BuildAs(SceneForm::Gltf, "scene");
  struct Case {
    const char* name;
    std::vector<SceneFile> files;
    std::string problem;  // of the first mesh; empty when every mesh is read
  };
  std::vector<Case> cases;
  cases.push_back({"Draco grid as gltf-pipeline writes it", DracoCompressed(GridTwin(), PipelineDefaults()), ""});
  cases.push_back({"meshopt grid", MeshoptCompressed(GridTwin(), MeshoptIndexes::Triangles), ""});
  {
    // A view of 4,000,000,000 bytes on the fallback buffer, its stream of
    // a few elements.
    std::vector<SceneFile> f = MeshoptCompressed(box, MeshoptIndexes::Triangles);
    json root = json::parse(f[0].bytes);
    root["bufferViews"][0]["byteLength"] = 4000000000u;
    root["buffers"][1]["byteLength"] = 4000000000u;
    f[0].bytes = root.dump();
    cases.push_back({"meshopt view of 4,000,000,000 bytes", f,
                     "buffer view 0 decodes to more bytes than the scene's files allow"});
  }
  {
    // 2000 points, each with 20 attributes of 255 components besides its
    // position: zeros that the stream holds in a few bytes.
    MeshSpec strip;
    strip.name = "Strip";
    for (int i = 0; i < 2000; ++i) strip.points.push_back({float(i % 2), float(i / 2), 0});
    for (int i = 0; i + 2 < 2000; ++i) strip.faces.push_back({std::uint16_t(i), std::uint16_t(i + 1), std::uint16_t(i + 2)});
    SceneBuilder many;
    many.Mesh(strip);
    DracoSettings settings;
    settings.extraAttributes = 20;
    settings.extraComponents = 255;
    cases.push_back({"Draco stream of 20 attributes of 255 components", DracoCompressed(many.BuildAs(SceneForm::Gltf, "scene"), settings),
                     "its Draco stream decodes to more than the scene's files allow"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t bytes = 0;
    for (const SceneFile& file : c.files) bytes += file.bytes.size();
    TempDir dir;
    const std::string path = WriteSceneFiles(dir.path(), c.files);
    EXPECT_TRUE(WithinMemory(MemoryBoundFor(bytes), [&] {
      RecordingHost host;
      RunContext run(host);
      const bool read = OpenAndFetchEveryMesh(run, path);
      return c.problem.empty() ? read : !read && host.log.find("is malformed: " + c.problem) != std::string::npos;
    }));
  }
}

// Grids whose positions and indexes each lie in one meshopt view shared by
// all of them, in a .glb: each view is decoded once for the scene, not once
// for every mesh fetched, so that the run keeps within the memory bound
// and writes the uncompressed twin's files.
TEST(GltfCompressedBombsTest, MeshesSharingMeshoptViewsAreReadWithinMemory) {
  constexpr int kMeshes = 37;
  SceneBuilder b;
  for (int m = 0; m < kMeshes; ++m) {
    MeshSpec grid = Grid("Grid" + std::to_string(m), float(m));
    grid.texCoords.clear();
    grid.faces.resize(20000);
    b.Mesh(grid);
  }
  const std::vector<SceneFile> twin = b.BuildAs(SceneForm::Gltf, "grids");
  const Converted want = Convert(twin);
  ASSERT_EQ(want.files.size(), kMeshes + 1u);  // the SRF files and the template
  const std::vector<SceneFile> shared =
      AsGlb(MeshoptCompressed(twin, MeshoptIndexes::Sequence, MeshoptViews::SharedByKind), "grids");
  const std::size_t bytes = shared[0].bytes.size();
  TempDir in, out;
  const std::string path = WriteSceneFiles(in.path(), shared);
  EXPECT_TRUE(WithinMemory(MemoryBoundFor(bytes), [&] {
    RecordingHost host;
    RunContext run(host);
    return RunGeneralImport(run, path, std::nullopt, out.path(), true, true, nullptr) == 0;
  }));
  EXPECT_EQ(FilesIn(out.path()), want.files);
}

}  // namespace
}  // namespace brix
