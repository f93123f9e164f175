#include "muscle/muscle_mesh.h"

#include <cmath>

#include "common/display_text.h"
#include "common/error_text.h"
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

// The base's morph targets as variants, chained to it in their order: each
// position in the engine's frame, moved into the base's box. A target
// moved beyond single precision is skipped with the box a corrupt pose
// file gets.
void ChainMorphTargets(const RunContext& run, std::vector<SourceMorphTarget>& targets, const BoxTransform& box,
                       PolyMesh& base) {
  std::unique_ptr<PolyMesh>* tail = &base.nextVariant;
  for (SourceMorphTarget& target : targets) {
    AppendLog(run, "Working on muscle " + DisplayText(target.name) + " (a morph target of the base mesh)\r\n");
    auto variant = std::make_unique<PolyMesh>();
    variant->name = target.name.substr(0, PolyMesh::kMaxNameLength);
    variant->vertexCount = base.vertexCount;
    variant->indexCount = base.indexCount;
    variant->vertices.resize(target.vertices.size());
    for (std::size_t i = 0; i < target.vertices.size(); ++i) {
      const Vector3& p = target.vertices[i];
      variant->vertices[i].position = {p.x, p.z, -p.y};
    }
    std::vector<Vector3>().swap(target.vertices);
    if (!MoveByBox(*variant, box)) {
      ShowMuscleMessage(run, "'" + DisplayText(target.name) + "' corrupt - skipping", MessageIcon::Warning);
      continue;
    }
    *tail = std::move(variant);
    tail = &(*tail)->nextVariant;
  }
}

}  // namespace

Status LoadMuscleMesh(const RunContext& run, const std::string& path, BoxTransform& box, MuscleMeshKind kind,
                      PolyMeshPtr& mesh, const MuscleTree* tree) {
  mesh.reset();
  Result<ScenePtr> opened =
      tree ? OpenSceneBeneath(run, tree->folder, path.substr(tree->folder.size()), tree->linked) : OpenScene(run, path);
  if (!opened && LeadsOutside(opened.error())) {
    ShowMuscleMessage(run, "'" + DisplayText(path) + "' leads outside the base mesh's folder - skipping",
                      MessageIcon::Warning);
    return kLeadsOutsideTree;
  }
  if (!opened) {
    if (opened.error().kind == ErrorKind::OutOfMemory) {
      ReportSceneError(run, opened.error());
      return kRanOutOfMemory;
    }
    if (opened.error().kind != ErrorKind::CannotOpen) return ReportSceneError(run, opened.error());
    if (OutOfFileHandles(opened.error())) {
      ShowMuscleMessage(run,
                        "'" + DisplayText(path) + "' cannot be opened: " + ErrorText(opened.error()) +
                            (kind == MuscleMeshKind::Variant ? " - skipping" : ""),
                        MessageIcon::Warning);
      return kNoFileHandleLeft;
    }
    ShowMuscleMessage(run, "'" + DisplayText(path) + "' not found or corrupt", MessageIcon::Warning);
    return E_ACCESSDENIED;
  }
  ScenePtr scene = std::move(opened).value();
  LogSceneNotes(run, *scene);
  if (CountMeshes(*scene) > 1)
    ShowMuscleMessage(run, "More than one mesh in BASE.3DS - ignoring...", MessageIcon::Warning);

  SourceMeshPtr source;
  if (Outcome fetched = GetMesh(*scene, 0, source); !fetched) {
    const Status reported = ReportMeshError(run, fetched.error());
    return fetched.error().kind == ErrorKind::OutOfMemory ? kRanOutOfMemory : reported;
  }
  // No mesh, or one without vertices, gives nothing to work on: as unreadable.
  PolyMeshPtr converted = ConvertMesh(run, source.get());
  if (!source) LogNoMesh(run);
  else if (source->vertices.empty()) LogNoVertices(run, source->name);
  std::vector<SourceMorphTarget> targets;
  if (source && kind == MuscleMeshKind::Base) targets = std::move(source->morphTargets);
  source.reset();
  scene.reset();
  if (!converted) return E_FAIL;

  if (kind == MuscleMeshKind::Base) {
    BoxNormalization normalization = NormalizeToBox(*converted);
    box.centre = normalization.centre;
    box.factor = {float(normalization.factor[0]), float(normalization.factor[1]), float(normalization.factor[2])};
    ChainMorphTargets(run, targets, box, *converted);
  } else if (!MoveByBox(*converted, box)) {
    return E_FAIL;
  }
  mesh = std::move(converted);
  return S_OK;
}

}  // namespace brix
