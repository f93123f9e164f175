#include "muscle/muscle_mesh.h"

#include <cmath>

#include "common/display_text.h"
#include "common/read_file.h"
#include "muscle/muscle_message.h"
#include "scene/scene.h"
#include "writers/run_scene.h"

namespace brix {
namespace {

// (p - centre) x factor, the offset in single precision as the engine takes
// it; in double precision where the offset overflows single precision.
float Moved(float p, float centre, float factor) {
  const float offset = p - centre;
  if (std::isfinite(offset)) return float(double(offset) * double(factor));
  return float((double(p) - double(centre)) * double(factor));
}

// False when a moved position is beyond single precision: a variant far
// outside the base's box cannot be stored.
bool MoveByBox(PolyMesh& mesh, const BoxTransform& box) {
  bool finite = true;
  for (PolyVertex& v : mesh.vertices) {
    Vector3& p = v.position;
    p.x = Moved(p.x, box.centre.x, box.factor.x);
    p.y = Moved(p.y, box.centre.y, box.factor.y);
    p.z = Moved(p.z, box.centre.z, box.factor.z);
    finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  }
  return finite;
}

}  // namespace

Status LoadMuscleMesh(const RunContext& run, const std::string& path, BoxTransform& box, MuscleMeshKind kind,
                      PolyMeshPtr& mesh, const MuscleTree* tree) {
  mesh.reset();
  ScenePtr scene;
  Outcome opened = tree ? OpenSceneBeneath(run, tree->folder, path.substr(tree->folder.size()), tree->linked, scene)
                        : OpenScene(run, path, scene);
  if (!opened && LeadsOutside(opened.error())) {
    ShowMuscleMessage(run, "'" + DisplayText(path) + "' leads outside the base mesh's folder - skipping",
                      MessageIcon::Warning);
    return kLeadsOutsideTree;
  }
  if (!opened) {
    if (opened.error().kind != ErrorKind::CannotOpen) return ReportSceneError(run, opened.error());
    ShowMuscleMessage(run, "'" + DisplayText(path) + "' not found or corrupt", MessageIcon::Warning);
    return E_ACCESSDENIED;
  }
  if (CountMeshes(*scene) > 1)
    ShowMuscleMessage(run, "More than one mesh in BASE.3DS - ignoring...", MessageIcon::Warning);

  SourceMeshPtr source;
  if (Outcome fetched = GetMesh(*scene, 0, source); !fetched) return ReportMeshError(run, fetched.error());
  // No mesh, or one without vertices, gives nothing to work on: as unreadable.
  PolyMeshPtr converted = ConvertMesh(run, source.get());
  source.reset();
  scene.reset();
  if (!converted) return E_FAIL;

  if (kind == MuscleMeshKind::Base) {
    BoxNormalization normalization = NormalizeToBox(*converted);
    box.centre = normalization.centre;
    box.factor = {float(normalization.factor[0]), float(normalization.factor[1]), float(normalization.factor[2])};
  } else if (!MoveByBox(*converted, box)) {
    return E_FAIL;
  }
  mesh = std::move(converted);
  return S_OK;
}

}  // namespace brix
