// Every scene operation on one scene file, as the runs use them, with the
// promises of the interfaces checked.
#include "fuzz/scene_exercise.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/heap_peak.h"
#include "fuzz/reference_scene.h"
#include "scene/poly_mesh.h"
#include "scene/scene.h"

namespace brix::fuzz {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void CheckMaterial(const Scene& scene, const std::string& name) {
  SourceMaterialPtr material;
  const Outcome result = GetMaterial(scene, name, material);
  Expect(result || !material, "a failed GetMaterial gave a material");
  if (material) Expect(material->name == name, "GetMaterial gives a material of another name");
}

void ExerciseMesh(const Scene& scene, int index, RecordingHost& host) {
  const RunContext run(host);
  SourceMeshPtr mesh;
  const Outcome result = GetMesh(scene, index, mesh);
  if (!result) {
    Expect(!mesh, "a failed GetMesh gave a mesh");
    Expect(result.error().kind == ErrorKind::Malformed && result.error().place == ErrorPlace::Mesh &&
               !result.error().reason.empty(),
           "a mesh failed without saying which and why");
    return;
  }
  Expect(bool(mesh), "GetMesh succeeded without a mesh");
  bool finite = true;
  for (const Vector3& p : mesh->vertices) finite = finite && Finite(p);
  for (const SourceFace& face : mesh->faces)
    for (std::uint16_t i : face.indices) Expect(i < mesh->vertices.size(), "a face names a vertex the mesh lacks");

  PolyMeshPtr poly = ConvertMesh(run, mesh.get());
  Expect(bool(poly) == !mesh->vertices.empty(), "ConvertMesh gives a mesh exactly for a mesh with vertices");
  if (!mesh->materialName.empty()) CheckMaterial(scene, mesh->materialName);
  mesh.reset();
  if (!poly) return;
  Expect(poly->vertexCount == std::int32_t(poly->vertices.size()) &&
             poly->indexCount == std::int32_t(poly->indices.size()),
         "a converted mesh miscounts its arrays");
  NormalizeToBox(*poly);
  for (const PolyVertex& v : poly->vertices) {
    Expect(!finite || Finite(v.position), "NormalizeToBox made a finite mesh non-finite");
    const Vector3& n = v.normal;
    const double length = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
    Expect(length == 0.0 || std::fabs(length - 1.0) < 1e-4, "a normal is neither a unit vector nor zero");
  }
  ReleasePolyMesh(poly);
}

}  // namespace

void ExerciseScene(const std::string& path, RecordingHost& host) {
  const RunContext run(host);
  Result<ScenePtr> opened = OpenScene(run, path);
  if (!opened) return;
  const ScenePtr scene = std::move(opened).value();
  Expect(scene != nullptr, "OpenScene gave no scene");
  const int count = CountMeshes(*scene);
  Expect(count >= 0, "a negative mesh count");
  for (int i = 0; i < count; ++i) ExerciseMesh(*scene, i, host);
  SourceMeshPtr none;
  Expect(GetMesh(*scene, count, none) && !none, "a mesh past the count");
  Expect(GetMesh(*scene, -1, none) && !none, "a mesh at index -1");
  CheckMaterial(*scene, "Material #1");
  CheckMaterial(*scene, "");
  for (const ObjectNode& node : ListObjectNodes(*scene)) {
    Expect(node.name.find('\0') == std::string::npos, "a node name holds a zero");
  }
}

std::string_view WithCompanion(Sandbox& sandbox, std::string_view bytes, std::string_view marker,
                               const std::string& companion) {
  const std::size_t at = bytes.find(marker);
  if (at == std::string_view::npos) return bytes;
  sandbox.WriteInput(companion, bytes.substr(at + marker.size()));
  return bytes.substr(0, at);
}

int FuzzSceneTarget(const std::uint8_t* data, std::size_t size, PrepareScene prepare, std::size_t heapFactor,
                    std::size_t heapSlack) {
  static Sandbox sandbox;
  static ReferenceScene reference(sandbox);
  RecordingHost host;
  {
    const std::string path = prepare(sandbox, std::string_view(reinterpret_cast<const char*>(data), size));
    HeapPeak peak;
    ExerciseScene(path, host);
    CheckHeapBound(peak, size, heapFactor, heapSlack);
    reference.Check();
  }
  Expect(host.waitDepth == 0, "a wait cursor was left on");
  sandbox.CheckAndReset();
  return 0;
}

}  // namespace brix::fuzz
