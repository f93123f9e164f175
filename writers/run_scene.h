// The steps that the runs share: opening the scene, and how the errors of
// its reading and of the files written reach the user.
#pragma once

#include <string>

#include "common/result.h"
#include "common/run_context.h"
#include "common/status.h"
#include "scene/scene.h"
#include "writers/srf_writer.h"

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

// Why a run wrote nothing of a scene it read, one log line each:
// "The scene holds no mesh\r\n", "Mesh '%s' holds no vertices\r\n", "The
// scene holds no part to write: its meshes are markers or hold no
// vertices\r\n", "Nothing is written: neither SRF files nor a template are
// asked for\r\n".
void LogNoMesh(const RunContext& run);
void LogNoVertices(const RunContext& run, const std::string& meshName);
void LogNoPart(const RunContext& run);
void LogNothingAskedFor(const RunContext& run);

// An SRF file that an item of a run wrote up to its commit: the failure of
// its writing is shown by the item at once (ShowFileFailure), as WriteSrf's
// caller shows it; the commit is shown when the run takes the item.
struct ItemSrf {
  PendingSrf pending;
  Status written = S_OK;  // what showing the failure of its writing gave
};
ItemSrf WriteItemSrf(const RunContext& item, const std::string& path, PolyMesh& mesh);
// The status of its writing where that failed, else that of its commit,
// shown.
Status CommitItemSrf(const RunContext& run, ItemSrf& srf);

}  // namespace brix
