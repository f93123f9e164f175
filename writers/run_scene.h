// The opening steps that the runs share, and how a scene's errors reach
// the run's log.
#pragma once

#include <string>

#include "common/result.h"
#include "common/run_context.h"
#include "common/status.h"
#include "scene/scene.h"

namespace brix {

// Logs "Reading %s\r\n", opens the scene, logs its notes (LogSceneNotes)
// and "Contains %d meshes\r\n".
// S_OK with the scene and its mesh count; E_ACCESSDENIED when the file
// cannot be opened; E_FAIL when it cannot be read (ReportSceneError).
Status OpenRunScene(const RunContext& run, const std::string& inputPath, ScenePtr& scene, int& meshCount);

// What users read of a note, one line without its end: "Mesh '%s':
// primitive %zu holds no triangle list and is left out", "Mesh '%s': its
// points and lines are left out", "Material library '%s' cannot be read:
// its materials are left out" (or "leads outside the scene's folder: ..."),
// "Mesh '%s' is named '%s'".
std::string SceneNoteText(const SceneNote& note);

// Logs each note of what the scene's reader left out or changed, in order.
void LogSceneNotes(const RunContext& run, const Scene& scene);

// A scene that could not be opened: logs "The scene cannot be read: %s\r\n"
// where its reader said why, the out-of-memory text (common/error_text.h)
// where memory ran out. E_ACCESSDENIED for a file that cannot be opened,
// E_FAIL otherwise.
Status ReportSceneError(const RunContext& run, const Error& error);

// A mesh that could not be fetched: logs "Mesh '%s' is malformed: %s\r\n"
// with its name and why, or the out-of-memory text. E_FAIL.
Status ReportMeshError(const RunContext& run, const Error& error);

}  // namespace brix
