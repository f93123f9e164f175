#include "writers/run_scene.h"

#include "common/display_text.h"
#include "common/error_text.h"
#include "common/number_format.h"
#include "common/run_record.h"

#include <string_view>
#include <unordered_set>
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
    case SceneNote::Kind::WeightlessVertices:
      return "Mesh '" + name + "' has " + FormatCount(note.index) +
             " vertices without skin weights: they stay where its node places them";
    case SceneNote::Kind::UnitApplied:
      return "The scene's unit is " + note.given + " m: its positions are multiplied by " + note.given;
  }
  return {};
}

void LogSceneNotes(const RunContext& run, const Scene& scene) {
  for (const SceneNote& note : SceneNotes(scene)) AppendLog(run, SceneNoteText(note) + "\r\n");
}

Status ReportSceneError(const RunContext& run, const Error& error) {
  if (error.kind == ErrorKind::OutOfMemory) AppendLog(run, ErrorText(error) + "\r\n");
  else if (error.kind == ErrorKind::CannotOpen && OutOfFileHandles(error))
    AppendLog(run, "The scene cannot be opened: " + ErrorText(error) + "\r\n");
  else if (error.kind == ErrorKind::Malformed && !error.reason.empty())
    AppendLog(run, "The scene cannot be read: " + ErrorText(error) + "\r\n");
  return StatusOf(error);
}

void LogNoMesh(const RunContext& run) { AppendLog(run, "The scene holds no mesh\r\n"); }

void LogNoVertices(const RunContext& run, const std::string& meshName) {
  AppendLog(run, "Mesh '" + DisplayText(meshName) + "' holds no vertices\r\n");
}

void LogNoPart(const RunContext& run) {
  AppendLog(run, "The scene holds no part to write: its meshes are markers or hold no vertices\r\n");
}

void LogNothingAskedFor(const RunContext& run) {
  AppendLog(run, "Nothing is written: neither SRF files nor a template are asked for\r\n");
}

Status LogWarning(const RunContext& run, const std::string& line) {
  AppendLog(run, line + "\r\n");
  return run.strict ? E_FAIL : S_OK;
}

Status WarnNoRole(const RunContext& run, const std::string& meshName) {
  return LogWarning(run, "Mesh '" + DisplayText(meshName) + "' has no role; left out");
}

Status WarnIfCopyOfRoleName(const RunContext& run, const std::string& meshName,
                            bool (*isRoleName)(std::string_view name)) {
  const std::size_t n = meshName.size();
  const auto digit = [&](std::size_t i) { return meshName[i] >= '0' && meshName[i] <= '9'; };
  if (n < 5 || meshName[n - 4] != '.' || !digit(n - 3) || !digit(n - 2) || !digit(n - 1)) return S_OK;
  const std::string_view stem = std::string_view(meshName).substr(0, n - 4);
  if (!isRoleName(stem)) return S_OK;
  return LogWarning(run,
                    "Mesh '" + DisplayText(meshName) + "' looks like a modeller's copy of '" + DisplayText(stem) + "'");
}

ItemSrf WriteItemSrf(const RunContext& item, const std::string& path, PolyMesh& mesh) {
  ItemSrf srf;
  srf.pending = WritePendingSrf(item, path, mesh);
  srf.written = ShowFileFailure(item, srf.pending.written);
  srf.path = path;
  return srf;
}

bool SeenSrfPaths::Repeated(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return !paths_.insert(path).second;
}

namespace {

// A deferred item keeps its mesh's arrays until it is taken: only a small
// one, so that a window of them holds little memory.
constexpr std::size_t kDeferredBytes = std::size_t(64) << 10;

std::size_t ArrayBytes(const PolyMesh& mesh) {
  return mesh.vertices.size() * sizeof(PolyVertex) + mesh.indices.size() * sizeof(mesh.indices[0]);
}

}  // namespace

ItemSrf WriteOrDeferItemSrf(const RunContext& item, SeenSrfPaths& seen, const std::string& path, PolyMesh& mesh) {
  if (!seen.Repeated(path) || ArrayBytes(mesh) > kDeferredBytes) return WriteItemSrf(item, path, mesh);
  ItemSrf srf;
  srf.path = path;
  srf.deferred = true;
  srf.writable = SrfRefusal(path, mesh).empty();
  return srf;
}

void WriteDeferredSrf(const RunContext& run, ItemSrf& srf, PolyMesh& mesh) {
  if (!srf.deferred) return;
  srf.pending = WritePendingSrf(run, srf.path, mesh, srf.replaced ? SrfTarget::Replaced : SrfTarget::Written);
  srf.written = ShowFileFailure(run, srf.pending.written);
  ReleaseArrays(mesh);
}

Status CommitItemSrf(const RunContext& run, ItemSrf& srf) {
  if (Failed(srf.written)) return srf.written;
  if (!srf.replaced) return ShowFileFailure(run, CommitPendingSrf(srf.pending));
  if (run.recorder) run.recorder->NoteOutput(srf.path);
  return S_OK;
}

void SyncItemSrfs(const std::vector<ItemSrf*>& srfs) {
  std::unordered_set<std::string_view> later;  // paths of the later files that will be put in place
  std::vector<OutputFile*> files;
  for (auto at = srfs.rbegin(); at != srfs.rend(); ++at) {
    ItemSrf& srf = **at;
    OutputFile* file = srf.pending.file.get();
    const bool written = file && file->isOpen() && srf.pending.written;
    if (!written && !srf.deferred) continue;
    if (later.count(srf.path) != 0) {
      srf.replaced = true;
      if (written) file->Discard();
      continue;
    }
    if (written || srf.writable) later.insert(srf.path);
    if (written) files.push_back(file);
  }
  SyncTogether(files);
}

Status ReportMeshError(const RunContext& run, const Error& error) {
  if (error.kind == ErrorKind::OutOfMemory) AppendLog(run, ErrorText(error) + "\r\n");
  else AppendLog(run, "Mesh '" + DisplayText(error.name) + "' is malformed: " + ErrorText(error) + "\r\n");
  return E_FAIL;
}

}  // namespace brix
