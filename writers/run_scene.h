// The steps that the runs share: opening the scene, and how the errors of
// its reading and of the files written reach the user.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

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
// where memory ran out, "The scene cannot be opened: %s\r\n" with the
// system's text where no file handle was left (nothing for another file
// that cannot be opened). E_ACCESSDENIED for a file that cannot be opened,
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

// A trap the run found and went past (a part joined to no other part, a
// name that looks like a modeller's copy of a role name, a pose that moves
// nothing): logs line (without its end) and "\r\n". S_OK; E_FAIL when the run
// is strict, so that the run fails once it has written what it would have.
Status LogWarning(const RunContext& run, const std::string& line);

// "Mesh '%s' has no role; left out": a mesh that a run of roles (the
// furniture and building runs) has no place for. As LogWarning.
Status WarnNoRole(const RunContext& run, const std::string& meshName);

// "Mesh '%s' looks like a modeller's copy of '%s'" where the name is a
// role name and "." and three digits, as modelling tools name a copy
// ("BBOX.001"), and isRoleName tells that what comes before is a role name.
// S_OK where it is not such a name, else as LogWarning.
Status WarnIfCopyOfRoleName(const RunContext& run, const std::string& meshName,
                            bool (*isRoleName)(std::string_view name));

// An SRF file that an item of a run wrote up to its commit: the failure of
// its writing is shown by the item at once (ShowFileFailure), as WriteSrf's
// caller shows it; the commit is shown when the run takes the item.
struct ItemSrf {
  PendingSrf pending;
  Status written = S_OK;  // what showing the failure of its writing gave
  std::string path;
  bool replaced = false;  // dropped for a later item's file of the same path
  bool deferred = false;  // written when the run takes the item (WriteDeferredSrf)
  bool writable = false;  // deferred, and not refused for its values or size (SrfRefusal)
};
ItemSrf WriteItemSrf(const RunContext& item, const std::string& path, PolyMesh& mesh);

// The SRF paths of a run's items worked on so far, in any order.
class SeenSrfPaths {
public:
  // Whether an item worked on before had the path; notes it.
  bool Repeated(const std::string& path);

private:
  std::mutex mutex_;
  std::unordered_set<std::string> paths_;
};

// As WriteItemSrf where the path is new to the run. A small mesh whose path
// an item had before is left to the run instead (deferred): it writes it
// when it takes the item (WriteDeferredSrf), and only where no later item
// taken with it replaces it, so that many meshes of one name put one file
// in place. A deferred item keeps its mesh's arrays until then.
ItemSrf WriteOrDeferItemSrf(const RunContext& item, SeenSrfPaths& seen, const std::string& path, PolyMesh& mesh);
// Writes a deferred file up to its commit as WriteItemSrf does (only its
// checks where it is replaced), with the same log lines and errors, and
// releases the mesh's arrays; on the run's thread when it takes the item,
// before anything else it shows of it. Nothing for a file not deferred.
void WriteDeferredSrf(const RunContext& run, ItemSrf& srf, PolyMesh& mesh);
// The status of its writing where that failed, else that of its commit,
// shown. A replaced file is not put in place: its path is recorded as its
// commit would have recorded it, and the later file takes its place.
Status CommitItemSrf(const RunContext& run, ItemSrf& srf);

// Of the SRF files of items that the run takes next, in item order: each
// that a later one of them put in place at the same path would replace is
// marked replaced (and dropped unsynced when already written), and the
// others are synced together (SyncTogether). Many meshes of one name thus
// put one file in place, not one after the other: the last, as when each
// replaced the one before.
void SyncItemSrfs(const std::vector<ItemSrf*>& srfs);

// The ready step of WorkInOrder (common/ordered_work.h) for items that may
// each hold an SRF file: srfOf gives an item's, or null; stops tells an item
// at which the run stops, whose files and those of the items after it are
// never put in place.
template <typename Work, typename SrfOf, typename Stops>
std::function<void(std::vector<Work*>&)> SyncItemSrfsTogether(SrfOf srfOf, Stops stops) {
  return [srfOf, stops](std::vector<Work*>& group) {
    std::vector<ItemSrf*> srfs;
    for (Work* work : group) {
      if (stops(*work)) break;
      if (ItemSrf* srf = srfOf(*work)) srfs.push_back(srf);
    }
    SyncItemSrfs(srfs);
  };
}

}  // namespace brix
