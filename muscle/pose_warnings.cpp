#include "muscle/pose_warnings.h"

#include <string>

#include "common/ascii.h"
#include "common/display_text.h"
#include "common/path.h"
#include "writers/run_scene.h"

namespace brix {
namespace {

bool MovesNoVertex(const PolyMesh& base, const PolyMesh& pose) {
  if (base.vertices.size() != pose.vertices.size()) return false;
  for (std::size_t i = 0; i < base.vertices.size(); ++i) {
    const Vector3& a = base.vertices[i].position;
    const Vector3& b = pose.vertices[i].position;
    if (a.x != b.x || a.y != b.y || a.z != b.z) return false;
  }
  return true;
}

}  // namespace

bool LooksLikeBackupName(std::string_view stem) {
  if (!stem.empty() && stem.back() == '~') return true;
  const std::size_t cut = stem.find_last_of("-_. ");
  if (cut == std::string_view::npos) return false;
  const std::string word = AsciiLowered(stem.substr(cut + 1));
  return word == "orig" || word == "old" || word == "bak" || word == "backup" || word == "copy";
}

Status WarnOfPose(const RunContext& run, const std::string& posePath, const PolyMesh& base, const PolyMesh& pose) {
  Status status = S_OK;
  const std::string shown = "Muscle '" + DisplayText(posePath) + "'";
  if (LooksLikeBackupName(BaseName(posePath)) && Failed(LogWarning(run, shown + " is named like a backup")))
    status = E_FAIL;
  if (MovesNoVertex(base, pose) && Failed(LogWarning(run, shown + " moves no vertex of the base mesh")))
    status = E_FAIL;
  return status;
}

}  // namespace brix
