#include "muscle/muscle_mesh.h"

#include "common/display_text.h"
#include "muscle/muscle_message.h"
#include "scene/scene.h"

namespace brix {
namespace {

void MoveByBox(PolyMesh& mesh, const BoxTransform& box) {
  for (PolyVertex& v : mesh.vertices) {
    Vector3& p = v.position;
    p.x = float(double(p.x - box.centre.x) * double(box.factor.x));
    p.y = float(double(p.y - box.centre.y) * double(box.factor.y));
    p.z = float(double(p.z - box.centre.z) * double(box.factor.z));
  }
}

}  // namespace

Status LoadMuscleMesh(const std::string& path, BoxTransform& box, MuscleMeshKind kind, PolyMeshPtr& mesh) {
  mesh.reset();
  ScenePtr scene;
  switch (OpenScene(path, scene)) {
    case OpenResult::Ok:
      break;
    case OpenResult::OpenFailed:
      ShowMuscleMessage("'" + DisplayText(path) + "' not found or corrupt", MessageIcon::Warning);
      return E_ACCESSDENIED;
    case OpenResult::ReadFailed:
      return E_FAIL;
  }
  if (CountMeshes(*scene) > 1)
    ShowMuscleMessage("More than one mesh in BASE.3DS - ignoring...", MessageIcon::Warning);

  SourceMeshPtr source;
  if (GetMesh(*scene, 0, source) == FetchResult::Failed) return E_FAIL;
  // No mesh, or one without vertices, gives nothing to work on: as unreadable.
  PolyMeshPtr converted = ConvertMesh(source.get());
  source.reset();
  scene.reset();
  if (!converted) return E_FAIL;

  if (kind == MuscleMeshKind::Base) {
    BoxNormalization normalization = NormalizeToBox(*converted);
    box.centre = normalization.centre;
    box.factor = {float(normalization.factor[0]), float(normalization.factor[1]), float(normalization.factor[2])};
  } else {
    MoveByBox(*converted, box);
  }
  mesh = std::move(converted);
  return S_OK;
}

}  // namespace brix
