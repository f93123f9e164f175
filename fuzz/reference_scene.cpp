#include "fuzz/reference_scene.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "common/recording_host.h"
#include "fuzz/fuzz_check.h"
#include "scene/scene.h"
#include "tests/support/scene_builder.h"

namespace brix::fuzz {
namespace {

template <typename T>
void AppendBytes(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::string ReferenceSceneBytes() { return ReferenceSceneBuilder().Build(); }

test::SceneBuilder ReferenceSceneBuilder() {
  using namespace brix::test;
  MeshSpec body = BoxMesh("body", {0, 0, 0}, {2, 4, 8});
  for (std::size_t i = 0; i < body.points.size(); ++i) body.texCoords.push_back({float(i) / 8, 1 - float(i) / 8});
  body.groups = {{"wood", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
  MeshSpec arm = TriangleMesh("arm", {0, 0, 0}, {1, 0, 0}, {0, 1, 1});
  arm.groups = {{"paint", {0}}};
  return SceneBuilder()
      .Material({"wood", std::array<std::uint8_t, 3>{255, 128, 0}, std::nullopt, std::string("wood.bmp")})
      .Material({"paint", std::array<std::uint8_t, 3>{10, 20, 30}, std::array<std::uint8_t, 3>{40, 50, 60}, {}})
      .Mesh(body)
      .Camera("Cam01")
      .Mesh(arm)
      .Mesh(TriangleMesh("_arm", {0.5f, 0, 0}, {1, 0, 0}, {0, 1, 0}))
      .Node({chunk::kObjectNode, "body", 0xFFFF, 0, ""})
      .Node({chunk::kObjectNode, "arm", 0, 1, ""});
}

std::string SceneFingerprint(const std::string& path) {
  RecordingHost host;
  RunContext run(host);
  std::string out;
  // What each operation gave: success, or the error's kind and text.
  auto append = [&out](const Outcome& outcome) {
    AppendBytes(out, outcome.ok());
    if (outcome) return;
    const Error& e = outcome.error();
    AppendBytes(out, e.kind);
    AppendBytes(out, e.place);
    out += e.name + '\0' + e.reason + '\0';
  };
  Result<ScenePtr> opened = OpenScene(run, path);
  append(opened ? Outcome() : Outcome(opened.error()));
  if (!opened) return out;
  const ScenePtr scene = std::move(opened).value();
  for (int i = 0; i < CountMeshes(*scene); ++i) {
    SourceMeshPtr mesh;
    append(GetMesh(*scene, i, mesh));
    if (!mesh) continue;
    out += mesh->name + '\0' + mesh->materialName + '\0';
    for (const Vector3& v : mesh->vertices) AppendBytes(out, v);
    for (const SourceFace& f : mesh->faces) AppendBytes(out, f);
    for (const TexCoord& t : mesh->texCoords) AppendBytes(out, t);
    SourceMaterialPtr material;
    append(GetMaterial(*scene, mesh->materialName, material));
    if (material) {
      out += material->name + '\0' + material->textureMap + '\0';
      AppendBytes(out, material->diffuse);
    }
  }
  for (const ObjectNode& node : ListObjectNodes(*scene)) out += node.name + '\0' + node.parentName + '\0';
  out += host.log;
  return out;
}

ReferenceScene::ReferenceScene(Sandbox& sandbox)
    : path_(sandbox.WriteInput("reference.3ds", ReferenceSceneBytes(), true)), fingerprint_(SceneFingerprint(path_)) {}

void ReferenceScene::Check() const {
  Expect(SceneFingerprint(path_) == fingerprint_, "the reference scene reads differently after an input");
}

ReferenceRun::ReferenceRun(Sandbox& sandbox, RunOnScene run)
    : sandbox_(sandbox),
      run_(std::move(run)),
      path_(sandbox.WriteInput("reference/reference.3ds", ReferenceSceneBytes(), true)),
      fingerprint_(Fingerprint()) {}

std::string ReferenceRun::Fingerprint() {
  RecordingHost host;
  std::string out;
  {
    RunContext run(host);
    AppendBytes(out, run_(run, path_, sandbox_.outputDir()));
  }
  for (const RecordedMessage& m : host.messages) out += m.caption + '\0' + m.text + '\0';
  out += host.log;
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(sandbox_.outputDir())) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const auto& [name, bytes] : files) out += name + '\0' + bytes + '\0';
  sandbox_.CheckAndReset();
  return out;
}

void ReferenceRun::Check() {
  Expect(Fingerprint() == fingerprint_, "a run on the reference scene gives another result after an input");
}

}  // namespace brix::fuzz
