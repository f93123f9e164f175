// The scene operations as the runs see them, for tests: each outcome in
// three or four words, with its error logged to the run as the runs log it
// ("The scene cannot be read: ...", "Mesh '...' is malformed: ...") and the
// notes of a scene opened logged as the runs log them, so that a test sees
// what a user would.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/run_context.h"
#include "scene/scene.h"
#include "writers/run_scene.h"

namespace brix::test {

enum class OpenResult { Ok, OpenFailed, ReadFailed };
enum class FetchResult { Ok, None, Failed };

inline OpenResult OpenAsRun(const RunContext& run, const std::string& path, ScenePtr& scene) {
  scene.reset();
  Result<ScenePtr> opened = OpenScene(run, path);
  if (opened) {
    scene = std::move(opened).value();
    LogSceneNotes(run, *scene);
    return OpenResult::Ok;
  }
  ReportSceneError(run, opened.error());
  return opened.error().kind == ErrorKind::CannotOpen ? OpenResult::OpenFailed : OpenResult::ReadFailed;
}

// The notes of a decoded scene as the runs log them.
inline std::string NotesLog(const std::vector<SceneNote>& notes) {
  std::string log;
  for (const SceneNote& note : notes) log += SceneNoteText(note) + "\r\n";
  return log;
}

// The reason of a failed outcome; empty for success.
inline std::string ReasonOf(const Outcome& outcome) { return outcome ? std::string() : outcome.error().reason; }

// A reader's outcome, its reason (empty on success) in why.
template <typename T>
OpenResult WithReason(const Result<T>& read, std::string& why) {
  why = read ? std::string() : read.error().reason;
  return read ? OpenResult::Ok : OpenResult::ReadFailed;
}

inline FetchResult Fetch(const RunContext& run, const Scene& scene, int index, SourceMeshPtr& mesh) {
  const Outcome fetched = GetMesh(scene, index, mesh);
  if (!fetched) {
    ReportMeshError(run, fetched.error());
    return FetchResult::Failed;
  }
  return mesh ? FetchResult::Ok : FetchResult::None;
}

// Opens the scene at path as a run does and fetches every mesh: true when
// it opened and each mesh was fetched; the run's host has the log.
inline bool OpenAndFetchEveryMesh(const RunContext& run, const std::string& path) {
  ScenePtr scene;
  bool read = OpenAsRun(run, path, scene) == OpenResult::Ok;
  for (int i = 0; scene && i < CountMeshes(*scene); ++i) {
    SourceMeshPtr mesh;
    read = Fetch(run, *scene, i, mesh) == FetchResult::Ok && read;
  }
  return read;
}

inline FetchResult FetchMaterial(const Scene& scene, std::string_view name, SourceMaterialPtr& material) {
  if (!GetMaterial(scene, name, material)) return FetchResult::Failed;
  return material ? FetchResult::Ok : FetchResult::None;
}

}  // namespace brix::test
