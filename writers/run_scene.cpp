#include "writers/run_scene.h"

#include "common/display_text.h"
#include "common/error_text.h"
#include "common/number_format.h"

#include <utility>

namespace brix {

Status OpenRunScene(const RunContext& run, const std::string& inputPath, ScenePtr& scene, int& meshCount) {
  meshCount = 0;
  AppendLog(run, "Reading " + DisplayText(inputPath) + "\r\n");
  scene.reset();
  Result<ScenePtr> opened = OpenScene(run, inputPath);
  if (!opened) return ReportSceneError(run, opened.error());
  scene = std::move(opened).value();
  LogSceneNotes(run, *scene);
  meshCount = CountMeshes(*scene);
  AppendLog(run, "Contains " + FormatInt(meshCount) + " meshes\r\n");
  return S_OK;
}

std::string SceneNoteText(const SceneNote& note) {
  const std::string name = DisplayText(note.name);
  switch (note.kind) {
    case SceneNote::Kind::PrimitiveLeftOut:
      return "Mesh '" + name + "': primitive " + FormatCount(note.index) + " holds no triangle list and is left out";
    case SceneNote::Kind::PointsAndLinesLeftOut: return "Mesh '" + name + "': its points and lines are left out";
    case SceneNote::Kind::LibraryUnreadable:
      return "Material library '" + name + "' cannot be read: its materials are left out";
    case SceneNote::Kind::LibraryOutside:
      return "Material library '" + name + "' leads outside the scene's folder: its materials are left out";
    case SceneNote::Kind::MeshRenamed: return "Mesh '" + name + "' is named '" + DisplayText(note.given) + "'";
    case SceneNote::Kind::MaterialRenamed:
      return "Material '" + name + "' is named '" + DisplayText(note.given) + "'";
  }
  return {};
}

void LogSceneNotes(const RunContext& run, const Scene& scene) {
  for (const SceneNote& note : SceneNotes(scene)) AppendLog(run, SceneNoteText(note) + "\r\n");
}

Status ReportSceneError(const RunContext& run, const Error& error) {
  if (error.kind == ErrorKind::OutOfMemory) AppendLog(run, ErrorText(error) + "\r\n");
  else if (error.kind == ErrorKind::Malformed && !error.reason.empty())
    AppendLog(run, "The scene cannot be read: " + ErrorText(error) + "\r\n");
  return StatusOf(error);
}

ItemSrf WriteItemSrf(const RunContext& item, const std::string& path, PolyMesh& mesh) {
  ItemSrf srf;
  srf.pending = WritePendingSrf(item, path, mesh);
  srf.written = ShowFileFailure(item, srf.pending.written);
  return srf;
}

Status CommitItemSrf(const RunContext& run, ItemSrf& srf) {
  return Failed(srf.written) ? srf.written : ShowFileFailure(run, CommitPendingSrf(srf.pending));
}

Status ReportMeshError(const RunContext& run, const Error& error) {
  if (error.kind == ErrorKind::OutOfMemory) AppendLog(run, ErrorText(error) + "\r\n");
  else AppendLog(run, "Mesh '" + DisplayText(error.name) + "' is malformed: " + ErrorText(error) + "\r\n");
  return E_FAIL;
}

}  // namespace brix
