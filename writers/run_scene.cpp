#include "writers/run_scene.h"

#include "common/display_text.h"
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
  meshCount = CountMeshes(*scene);
  AppendLog(run, "Contains " + FormatInt(meshCount) + " meshes\r\n");
  return S_OK;
}

Status ReportSceneError(const RunContext& run, const Error& error) {
  if (error.kind == ErrorKind::Malformed && !error.reason.empty())
    AppendLog(run, "The scene cannot be read: " + error.reason + "\r\n");
  return StatusOf(error);
}

Status ReportMeshError(const RunContext& run, const Error& error) {
  AppendLog(run, "Mesh '" + DisplayText(error.name) + "' is malformed: " + error.reason + "\r\n");
  return E_FAIL;
}

}  // namespace brix
