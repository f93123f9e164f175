#include "writers/run_scene.h"

#include "common/display_text.h"
#include "common/run_context.h"
#include "common/number_format.h"

namespace brix {

Status OpenRunScene(const RunContext& run, const std::string& inputPath, ScenePtr& scene, int& meshCount) {
  meshCount = 0;
  AppendLog(run, "Reading " + DisplayText(inputPath) + "\r\n");
  switch (OpenScene(run, inputPath, scene)) {
    case OpenResult::OpenFailed: return E_ACCESSDENIED;
    case OpenResult::ReadFailed: return E_FAIL;
    case OpenResult::Ok: break;
  }
  meshCount = CountMeshes(*scene);
  AppendLog(run, "Contains " + FormatInt(meshCount) + " meshes\r\n");
  return S_OK;
}

}  // namespace brix
