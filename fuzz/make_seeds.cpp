// Writes the seed corpora of the fuzz targets, made by the test fixture
// builder: make_seeds <folder> fills <folder>/<target>/ for every target.
// The corpora under fuzz/corpus/ are this program's output.
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "fuzz/reference_scene.h"
#include "writers/building_run.h"
#include "writers/furniture_run.h"
#include "writers/general_import.h"
#include "writers/srf_writer.h"
#include "tests/support/gltf_compress.h"
#include "tests/support/scene_builder.h"

namespace {

using namespace brix;
using namespace brix::test;
namespace fs = std::filesystem;

struct Seed {
  std::string name;
  std::string bytes;
};

MeshSpec Named(MeshSpec mesh, std::string name) {
  mesh.name = std::move(name);
  return mesh;
}

MeshSpec Quad(const std::string& name, float z) {
  return QuadMesh(name, {{{0, 0, z}, {10, 0, z}, {10, 0, z + 10}, {0, 0, z + 10}}});
}

std::vector<Seed> SceneSeeds() {
  MeshSpec textured = QuadMesh("Wall", {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}});
  textured.texCoords = {{0.25f, 0.75f}, {1, 0}, {0, 1}, {1, 1}};
  textured.groups = {{"Red", {0}}, {"Blue", {1}}};
  textured.matrix = std::array<float, 12>{-1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
  MeshSpec badFace = TriangleMesh("Bad", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  badFace.faces = {{0, 1, 3}};
  MeshSpec noPoints = TriangleMesh("Empty", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  noPoints.writePoints = false;
  const std::string reference = fuzz::ReferenceSceneBytes();
  const std::string library = SceneBuilder()
                                  .Material({"WOOD", std::array<std::uint8_t, 3>{255, 128, 0}, {}, {}})
                                  .Material({"Metal", {}, std::array<std::uint8_t, 3>{1, 2, 3}, std::string("m.tga")})
                                  .WithoutKeyframer()
                                  .Build(chunk::kMaterialLibrary);
  return {
      {"reference.3ds", reference},
      {"textured.3ds", SceneBuilder().Mesh(textured).Material({"Red", {}, {}, std::string("red.bmp")}).Build()},
      {"cameras_lights.3ds", SceneBuilder()
                                 .Mesh(TriangleMesh("Wall", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}))
                                 .Camera("Cam01")
                                 .Light("Sun")
                                 .Mesh(BoxMesh("Door", {0, 0, 0}, {1, 2, 3}))
                                 .Build()},
      {"hierarchy.3ds", SceneBuilder()
                            .Mesh(BoxMesh("Body", {0, 0, 0}, {1, 1, 1}))
                            .Node({chunk::kObjectNode, "Body", 0xFFFF, 0, "Left"})
                            .Node({chunk::kObjectNode, "Arm", 0, 1, ""})
                            .Node({chunk::kCameraNode, "Cam01", 0xFFFF, 2, ""})
                            .Node({chunk::kObjectNode, "Hand", 1, std::nullopt, ""})
                            .Build()},
      {"bad_face.3ds", SceneBuilder().Mesh(badFace).Build()},
      {"no_points.3ds", SceneBuilder().Mesh(noPoints).Build()},
      {"project.3ds", SceneBuilder().Mesh(Quad("Floor", 0)).Build(chunk::kProject)},
      {"library.3ds", library},
      {"truncated.3ds", reference.substr(0, reference.size() / 2)},
      {"not_3ds.bin", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
  };
}

std::vector<Seed> JointSeeds() {
  return {
      {"example.txt", "chest, lft_uprarm, LeftShoulder, +, +, +, 140, 360, 320, 30, 340, 90\n"},
      {"two_lines.txt",
       "body;arm;Elbow;-;+;+;0;90;0;0;0;0\r\nBODY  ARM ,, Knee - + -x 12.5abc -1e2 .5 7. x 3 extra fields\n"},
      {"stops.txt", "a b c + + + 1 2 3 4 5 6\n\na b d + + + 1 2 3 4 5 6\n"},
      {"tabs.txt", "a\tb\tc\t+\t+\t+\t1\t2\t3\t4\t5\t6\na b c + + + 1 2 3 4 5\n"},
      {"long.txt", std::string(300, 'p') + " " + std::string(70, 'c') + " " + std::string(300, 'j') +
                       " - - - 1e308 -1e308 0 0 0 0\n"},
  };
}

std::vector<Seed> FigureSeeds() {
  MeshSpec arm = BoxMesh("arm", {2, 0, 0}, {4, 1, 1});
  return {
      {"reference.3ds", fuzz::ReferenceSceneBytes()},
      {"figure.3ds", SceneBuilder()
                         .Mesh(BoxMesh("body", {-2, 0, 1}, {2, 4, 3}))
                         .Mesh(arm)
                         .Mesh(TriangleMesh("_arm", {2, 0.5f, 0.5f}, {2, 1, 0}, {2, 0, 1}))
                         .Mesh(TriangleMesh("__body", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}))
                         .Mesh(Named(BoxMesh("flat", {0, 0, 0}, {1, 1, 0}), "flat"))
                         .Node({chunk::kObjectNode, "body", 0xFFFF, 0, ""})
                         .Node({chunk::kObjectNode, "arm", 0, 1, ""})
                         .Node({chunk::kObjectNode, "flat", 1, 2, ""})
                         .Node({chunk::kObjectNode, "_arm", 1, 3, ""})
                         .Build()},
      {"no_keyframer.3ds", SceneBuilder().Mesh(BoxMesh("body", {0, 0, 0}, {1, 1, 1})).WithoutKeyframer().Build()},
  };
}

std::vector<Seed> FurnitureSeeds() {
  MeshSpec top = BoxMesh("1top", {0, 90, 0}, {200, 100, 50});
  top.groups = {{"oak", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
  MeshSpec leg = BoxMesh("2leg", {0, 0, 0}, {10, 90, 10});
  leg.groups = {{"steel", {0, 1}}};
  return {
      {"chair.3ds", SceneBuilder()
                        .Material({"oak", {}, {}, std::string("oak.bmp")})
                        .Material({"steel", std::array<std::uint8_t, 3>{255, 127, 0}, {}, {}})
                        .Mesh(BoxMesh("BBOX", {0, 0, 0}, {200, 100, 50}))
                        .Mesh(top)
                        .Mesh(leg)
                        .Mesh(BoxMesh("SIT_FB", {10, 40, 20}, {90, 45, 60}))
                        .Mesh(BoxMesh("_1leg", {0, 0, 0}, {1, 1, 1}))
                        .Mesh(BoxMesh("BBOX1", {0, 0, 0}, {1, 1, 1}))
                        .Build()},
      {"no_box.3ds",
       SceneBuilder().Mesh(BoxMesh("1", {0, 0, 0}, {50, 50, 50})).Mesh(BoxMesh("sit", {0, 0, 0}, {1, 1, 1})).Build()},
      {"reference.3ds", fuzz::ReferenceSceneBytes()},
  };
}

std::vector<Seed> BuildingSeeds() {
  MeshSpec odd = Quad("I2", 0);
  odd.faces = {{0, 1, 2}, {3, 2, 1}};
  return {
      {"house.3ds", SceneBuilder()
                        .Mesh(Quad("I1", 0))
                        .Mesh(Quad("E1", 0.5f))
                        .Mesh(Quad("P1", 20))
                        .Mesh(odd)
                        .Mesh(Quad("E12wall", 30))
                        .Mesh(Quad("I-1", 40))
                        .Mesh(TriangleMesh("E3", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}))
                        .Mesh(BoxMesh("O_lamp", {0, 4, 1}, {2, 6, 3}))
                        .Mesh(BoxMesh("O3_chair", {0, 0, 0}, {1, 1, 1}))
                        .Mesh(BoxMesh("O3chair", {0, 0, 0}, {1, 1, 1}))
                        .Mesh(BoxMesh("box01", {0, 0, 0}, {1, 1, 1}))
                        .Build()},
      {"reference.3ds", fuzz::ReferenceSceneBytes()},
  };
}

std::vector<Seed> MuscleSeeds() {
  const std::string base = SceneBuilder().Mesh(BoxMesh("face", {0, 0, 0}, {10, 20, 40})).Build();
  const std::string smile = SceneBuilder().Mesh(BoxMesh("face", {0, 0, 0}, {12, 10, 20})).Build();
  const std::string fewer = SceneBuilder().Mesh(TriangleMesh("face", {0, 0, 0}, {1, 0, 0}, {0, 1, 0})).Build();
  return {
      {"base.3ds", base},
      {"base_with_variant.3ds", base + "BRIXVARIANT" + smile},
      {"base_with_mismatch.3ds", base + "BRIXVARIANT" + fewer},
      {"two_meshes.3ds",
       SceneBuilder().Mesh(BoxMesh("a", {0, 0, 0}, {1, 1, 1})).Mesh(BoxMesh("b", {0, 0, 0}, {2, 2, 2})).Build()},
  };
}

// The engine's files that the runs write for the figure, chair and house
// seeds, an SRF file with two variants, and each file cut in half; by
// extension.
std::map<std::string, std::vector<Seed>> ReaderSeeds() {
  RecordingHost host;
  RunContext run(host);
  TempDir dir;
  auto input = [&](const std::vector<Seed>& seeds, const std::string& name) {
    for (const Seed& seed : seeds)
      if (seed.name == name) WriteBytes(dir.File(name), seed.bytes);
    return dir.File(name);
  };
  RunGeneralImport(run, input(FigureSeeds(), "figure.3ds"), std::nullopt, dir.path(), true, true, nullptr);
  RunFurniture(run, input(FurnitureSeeds(), "chair.3ds"), std::nullopt, dir.path(), "SoulFurniture");
  RunBuilding(run, input(BuildingSeeds(), "house.3ds"), std::nullopt, dir.path(), "SoulFurniture");
  PolyMesh mesh;
  mesh.vertices = {
      {{-50, -50, 0}, {0, 0, 1}, {0.25f, 0.5f}}, {{50, -50, 0}, {0, 0, 1}, {1, 0}}, {{0, 50, 0}, {0, 0, 1}, {0.5f, 1}}};
  mesh.vertexCount = 3;
  mesh.indices = {0, 1, 2};
  mesh.indexCount = 3;
  for (const char* name : {"smile", ""}) {
    auto variant = std::make_unique<PolyMesh>();
    variant->name = name;
    variant->vertices = mesh.vertices;
    variant->vertices[2].position.z = 5;
    variant->vertexCount = 3;
    variant->nextVariant = std::move(mesh.nextVariant);
    mesh.nextVariant = std::move(variant);
  }
  ShowFileFailure(run, WriteSrf(run, dir.File("variants.SRF"), mesh));

  std::map<std::string, std::vector<Seed>> seeds;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    const std::string extension = entry.path().extension().string();
    if (extension == ".3ds") continue;
    const std::string bytes = ReadBytes(entry.path().string());
    seeds[extension].push_back({name, bytes});
    seeds[extension].push_back({"half_" + name, bytes.substr(0, bytes.size() / 2)});
  }
  return seeds;
}

// A scene's glTF with its .bin after the marker the glTF target splits at.
std::string WithCompanion(const std::vector<SceneFile>& files, const char* marker) {
  return files.size() > 1 ? files[0].bytes + marker + files[1].bytes : files[0].bytes;
}

// A meshopt scene whose first view is 4,000,000,000 bytes long on its
// fallback buffer, its stream of a few elements.
std::vector<SceneFile> MeshoptLongView(const std::vector<SceneFile>& gltf) {
  std::vector<SceneFile> files = MeshoptCompressed(gltf, MeshoptIndexes::Triangles);
  nlohmann::json root = nlohmann::json::parse(files[0].bytes);
  root["bufferViews"][0]["byteLength"] = 4000000000u;
  root["buffers"][1]["byteLength"] = 4000000000u;
  files[0].bytes = root.dump();
  return files;
}

// A Draco strip of 60 points that declares three attributes of 255
// components besides its positions.
std::vector<SceneFile> DracoManyAttributes() {
  MeshSpec strip;
  strip.name = "Strip";
  for (int i = 0; i < 60; ++i) strip.points.push_back({float(i % 2), float(i / 2), 0});
  for (int i = 0; i + 2 < 60; ++i) strip.faces.push_back({std::uint16_t(i), std::uint16_t(i + 1), std::uint16_t(i + 2)});
  SceneBuilder b;
  b.Mesh(strip);
  DracoSettings settings;
  settings.extraAttributes = 3;
  settings.extraComponents = 255;
  return DracoCompressed(b.BuildAs(SceneForm::Gltf, "scene"), settings);
}

std::vector<Seed> GltfSeeds() {
  SceneBuilder reference = fuzz::ReferenceSceneBuilder();
  MeshSpec wall = QuadMesh("Wall", {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}});
  wall.texCoords = {{0.25f, 0.75f}, {1, 0}, {0, 1}, {1, 1}};
  wall.groups = {{"Red", {0}}};
  SceneBuilder textured;
  textured.Material({"Red", std::array<std::uint8_t, 3>{255, 0, 0}, {}, std::string("red.bmp")}).Mesh(wall);
  // Transforms, a sparse accessor, a mesh used twice, a strip, an unnamed
  // node and a camera, over one data URI buffer: three points and indexes.
  const std::string handMade =
      "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0,3]}],"
      "\"nodes\":[{\"name\":\"Parent\",\"children\":[1,2],\"rotation\":[0,0.7071068,0,0.7071068],"
      "\"scale\":[2,2,2]},{\"mesh\":0,\"translation\":[1,0,0]},{\"name\":\"Twin\",\"mesh\":0,"
      "\"matrix\":[-1,0,0,0,0,1,0,0,0,0,1,0,5,6,7,1]},{\"name\":\"Cam\",\"camera\":0}],"
      "\"cameras\":[{\"type\":\"perspective\",\"perspective\":{\"yfov\":1,\"znear\":0.1}}],"
      "\"meshes\":[{\"name\":\"Tri\",\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1,"
      "\"material\":0},{\"attributes\":{\"POSITION\":0},\"mode\":5}]}],"
      "\"materials\":[{\"name\":\"Paint\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.5,0.25,1,1]}}],"
      "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\","
      "\"sparse\":{\"count\":1,\"indices\":{\"bufferView\":1,\"componentType\":5121},"
      "\"values\":{\"bufferView\":2}}},{\"bufferView\":1,\"componentType\":5121,\"count\":3,"
      "\"type\":\"SCALAR\"}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":36},"
      "{\"buffer\":0,\"byteOffset\":36,\"byteLength\":3},{\"buffer\":0,\"byteOffset\":40,\"byteLength\":12}],"
      "\"buffers\":[{\"byteLength\":52,\"uri\":\"data:application/octet-stream;base64,"
      "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAgABAAAAAAAAAKBAAAAAAA==\"}]}";
  // A skinned fan (its node's transform ignored) and an indexed strip of
  // the same four points: positions, joints, weights, an inverse bind
  // matrix and strip indexes in one data URI buffer.
  const std::string skinned =
      "{\"asset\":{\"version\":\"2.0\"},\"scenes\":[{\"nodes\":[0]}],"
      "\"nodes\":[{\"name\":\"Rig\",\"children\":[1,2]},{\"name\":\"Skinned\",\"mesh\":0,\"skin\":0,"
      "\"translation\":[5,0,0]},{\"name\":\"Joint\",\"translation\":[0,2,0],\"rotation\":[0,0.7071068,0,0.7071068]}],"
      "\"skins\":[{\"joints\":[2],\"inverseBindMatrices\":3}],"
      "\"meshes\":[{\"name\":\"Fan\",\"primitives\":[{\"attributes\":{\"POSITION\":0,\"JOINTS_0\":1,"
      "\"WEIGHTS_0\":2},\"mode\":6},{\"attributes\":{\"POSITION\":0},\"indices\":4,\"mode\":5}]}],"
      "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":4,\"type\":\"VEC3\"},"
      "{\"bufferView\":1,\"componentType\":5121,\"count\":4,\"type\":\"VEC4\"},"
      "{\"bufferView\":2,\"componentType\":5126,\"count\":4,\"type\":\"VEC4\"},"
      "{\"bufferView\":3,\"componentType\":5126,\"count\":1,\"type\":\"MAT4\"},"
      "{\"bufferView\":4,\"componentType\":5121,\"count\":4,\"type\":\"SCALAR\"}],"
      "\"bufferViews\":[{\"buffer\":0,\"byteLength\":48},{\"buffer\":0,\"byteOffset\":48,\"byteLength\":16},"
      "{\"buffer\":0,\"byteOffset\":64,\"byteLength\":64},{\"buffer\":0,\"byteOffset\":128,\"byteLength\":64},"
      "{\"buffer\":0,\"byteOffset\":192,\"byteLength\":4}],"
      "\"buffers\":[{\"byteLength\":196,\"uri\":\"data:application/octet-stream;base64,"
      "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAACAPwAAgD8AAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/"
      "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAAAA"
      "AACAPwAAAAAAAAAAAAAAwAAAAAAAAIA/AAEDAg==\"}]}";
  return {
      {"reference.gltf", WithCompanion(reference.BuildAs(SceneForm::Gltf, "scene"), "BRIXBIN")},
      {"reference.glb", reference.BuildAs(SceneForm::Glb, "scene").front().bytes},
      {"textured.gltf", WithCompanion(textured.BuildAs(SceneForm::Gltf, "scene"), "BRIXBIN")},
      {"textured.glb", textured.BuildAs(SceneForm::Glb, "scene").front().bytes},
      {"hand_made.gltf", handMade},
      {"draco.gltf",
       WithCompanion(DracoCompressed(textured.BuildAs(SceneForm::Gltf, "scene"), DracoMethod::Edgebreaker), "BRIXBIN")},
      {"meshopt.gltf",
       WithCompanion(MeshoptCompressed(textured.BuildAs(SceneForm::Gltf, "scene"), MeshoptIndexes::Triangles),
                     "BRIXBIN")},
      {"skinned.gltf", skinned},
      {"meshopt_long_view.gltf", WithCompanion(MeshoptLongView(textured.BuildAs(SceneForm::Gltf, "scene")), "BRIXBIN")},
      {"draco_attributes.gltf", WithCompanion(DracoManyAttributes(), "BRIXBIN")},
  };
}

std::vector<Seed> ObjSeeds() {
  SceneBuilder reference = fuzz::ReferenceSceneBuilder();
  return {
      {"reference.obj", WithCompanion(reference.BuildAs(SceneForm::Obj, "scene"), "BRIXMTL")},
      {"groups.obj",
       "mtllib scene.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
       "vn 0 0 1\no Quad\nusemtl Oak\nf 1/1/1 2/2/1 3/3/1 4/4/1\ng Seam\nf 1/2 2/2 -1/-1\n"
       "s off\nl 1 2\no Relative\nusemtl\nf -4 -3 -2\n"
       "BRIXMTL"
       "newmtl Oak\nKd 0.5 0.25 1\nmap_Kd -o 0 0 oak.bmp\n"},
      // Indexes left empty after a "/", and names longer than 63 bytes.
      {"empty_indexes.obj",
       "mtllib scene.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n"
       "g Top_Cube.002_None_Top_Cube.002_None_bottom_Cube.002_None_Top_Cube.002_None_Mat.001\n"
       "usemtl Varnished_Oak_Varnished_Oak_Varnished_Oak_Varnished_Oak_Varnished_Oak\n"
       "f 1/ 2/ 3/ 4/\nf 1// 2// 3//\nf 1/1/ 2/1/ 3/1/\n"
       "g Top_Cube.002_None_Top_Cube.002_None_bottom_Cube.002_None_Top_Cube.002_None_Mat.002\n"
       "f 1/\t2/ 3/\r\n"
       "BRIXMTL"
       "newmtl Varnished_Oak_Varnished_Oak_Varnished_Oak_Varnished_Oak_Varnished_Oak\nKd 0.5 0.25 1\n"},
  };
}

std::vector<Seed> AssimpSeeds() {
  SceneBuilder reference = fuzz::ReferenceSceneBuilder();
  return {
      {"reference.dae", reference.BuildAs(SceneForm::Collada, "scene").front().bytes},
      {"reference.fbx", reference.BuildAs(SceneForm::Fbx, "scene").front().bytes},
      // 3ds Max's axes (z up), mirrored on x, in metres.
      {"axes.fbx", [&] {
         std::string fbx = reference.BuildAs(SceneForm::Fbx, "scene").front().bytes;
         const std::pair<const char*, const char*> settings[] = {
             {"\"UpAxis\", \"int\", \"Integer\", \"\",1", "\"UpAxis\", \"int\", \"Integer\", \"\",2"},
             {"\"FrontAxis\", \"int\", \"Integer\", \"\",2", "\"FrontAxis\", \"int\", \"Integer\", \"\",1"},
             {"\"FrontAxisSign\", \"int\", \"Integer\", \"\",1", "\"FrontAxisSign\", \"int\", \"Integer\", \"\",-1"},
             {"\"CoordAxisSign\", \"int\", \"Integer\", \"\",1", "\"CoordAxisSign\", \"int\", \"Integer\", \"\",-1"},
             {"\"UnitScaleFactor\", \"double\", \"Number\", \"\",1", "\"UnitScaleFactor\", \"double\", \"Number\", \"\",100"}};
         for (const auto& [from, to] : settings)
           if (const std::size_t at = fbx.find(from); at != std::string::npos)
             fbx.replace(at, std::string(from).size(), to);
         return fbx;
       }()},
  };
}

void WriteSeeds(const fs::path& folder, const std::vector<Seed>& seeds) {
  fs::create_directories(folder);
  for (const Seed& seed : seeds) WriteBytes((folder / seed.name).string(), seed.bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  WriteSeeds(out / "scene", SceneSeeds());
  WriteSeeds(out / "joint_descs", JointSeeds());
  WriteSeeds(out / "general_import", FigureSeeds());
  WriteSeeds(out / "furniture", FurnitureSeeds());
  WriteSeeds(out / "building", BuildingSeeds());
  WriteSeeds(out / "muscle", MuscleSeeds());
  std::map<std::string, std::vector<Seed>> engine = ReaderSeeds();
  WriteSeeds(out / "srf_reader", engine[".SRF"]);
  WriteSeeds(out / "uni_reader", engine[".UNI"]);
  WriteSeeds(out / "furn_reader", engine[".Furn"]);
  WriteSeeds(out / "bldg_reader", engine[".Bldg"]);
  WriteSeeds(out / "gltf", GltfSeeds());
  WriteSeeds(out / "obj", ObjSeeds());
  WriteSeeds(out / "assimp", AssimpSeeds());
  return 0;
}
