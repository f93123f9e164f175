// What Muscle Mode warns of in a pose it takes: a pose that changes nothing,
// and a file that looks like a backup lying beside the poses.
#pragma once

#include <string>
#include <string_view>

#include "common/run_context.h"
#include "common/status.h"
#include "scene/poly_mesh.h"

namespace brix {

// A name that modellers and editors give a backup, stem being a file name
// without its extension: it ends in "~", or its last word (after the last
// "-", "_", "." or space) is "orig", "old", "bak", "backup" or "copy" in any
// letter case ("face-orig", "smile_OLD", "face copy", "smile~").
bool LooksLikeBackupName(std::string_view stem);

// Logs, as warnings (LogWarning), "Muscle '%s' is named like a backup" where
// the pose's file name looks like one, and "Muscle '%s' moves no vertex of
// the base mesh" where every position of the pose is the base's. S_OK, or
// E_FAIL when a strict run warned.
Status WarnOfPose(const RunContext& run, const std::string& posePath, const PolyMesh& base, const PolyMesh& pose);

}  // namespace brix
