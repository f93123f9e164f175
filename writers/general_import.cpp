#include "writers/general_import.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/display_text.h"
#include "common/run_context.h"
#include "common/number_format.h"
#include "common/ordered_work.h"
#include "common/output_file.h"
#include "common/path.h"
#include "scene/poly_mesh.h"
#include "scene/scene.h"
#include "writers/run_scene.h"
#include "writers/scene_names.h"
#include "writers/srf_writer.h"
#include "writers/uni_writer.h"

namespace brix {
namespace {

// A mesh whose name begins with "_" is a marker (or ignored), never a part.
bool IsMarkerName(std::string_view name) { return !name.empty() && name.front() == '_'; }

// How many meshes may be worked on ahead of the one the run takes next: each
// holds an open SRF file until it is taken, its arrays and buffer already
// freed.
constexpr std::size_t kMeshWindow = 512;

// The run's status, and the first output it lost (an SRF file or the
// template not written, a mesh refused for its name). A later success
// replaces the status, but once output was lost the run never reports
// success.
struct RunStatus {
  Status status = E_FAIL;
  Status lost = S_OK;

  void Set(Status s) {
    status = s;
    if (Failed(s)) Lose(s);
  }
  void Lose(Status s) {
    if (!Failed(lost)) lost = s;
  }
  Status Result() const { return !Failed(status) && Failed(lost) ? lost : status; }
};

// The run's parts: one slot per mesh index (empty for markers and meshes
// without vertices), and the parts by their scene names, a later part of a
// name replacing the earlier one. A part keeps what the template lists of it
// once its SRF file is written, not its arrays.
struct Parts {
  std::vector<PolyMeshPtr> slots;
  std::map<std::string, PolyMesh*, std::less<>> byName;
  // Each marker with vertices in mesh order: the name of its part and its
  // first vertex.
  std::vector<std::pair<std::string, Vector3>> markers;
};

// What the first pass makes of one mesh, worked on apart from the others.
struct MeshWork {
  bool fetchFailed = false;
  bool nameRefused = false;
  PolyMeshPtr part;
  std::optional<std::pair<std::string, Vector3>> marker;
  ItemSrf srf;  // when genSrf
};

MeshWork WorkOnMesh(const RunContext& run, const Scene& scene, std::size_t index, const std::string& srfPrefix,
                    bool genSrf, SeenSrfPaths& seen) {
  MeshWork work;
  SourceMeshPtr source;
  if (Outcome fetched = GetMesh(scene, static_cast<int>(index), source); !fetched) {
    ReportMeshError(run, fetched.error());
    work.fetchFailed = true;
    return work;
  }
  PolyMeshPtr part = ConvertMesh(run, source.get());
  if (source && IsMarkerName(source->name) && !source->vertices.empty()) {
    const Vector3& p = source->vertices.front();
    work.marker.emplace(source->name.substr(1), Vector3{p.x, p.z, -p.y});
  }
  if (!part || IsMarkerName(source->name)) return work;
  if (!AcceptSceneName(run, source->name)) {
    work.nameRefused = true;
    return work;
  }
  source.reset();
  NormalizeToBox(*part);
  if (genSrf) work.srf = WriteOrDeferItemSrf(run, seen, srfPrefix + part->name + ".SRF", *part);
  if (!work.srf.deferred) ReleaseArrays(*part);
  work.part = std::move(part);
  return work;
}

// First pass: converts every mesh, normalises the parts and writes their SRF
// files, the meshes worked on in parallel and taken in mesh order. False
// when a mesh cannot be fetched.
bool ConvertParts(const RunContext& run, const Scene& scene, const std::optional<std::string>& namePrefix,
                  const std::string& outputDir, bool genSrf, Parts& parts, RunStatus& status) {
  const std::string srfPrefix = outputDir + namePrefix.value_or("");
  bool fetched = true;
  SeenSrfPaths seen;
  WorkInOrder<MeshWork>(
      run, parts.slots.size(), OpenFilesWindow(run, kMeshWindow),
      [&](const RunContext& item, std::size_t i) { return WorkOnMesh(item, scene, i, srfPrefix, genSrf, seen); },
      SyncItemSrfsTogether<MeshWork>([](MeshWork& work) { return &work.srf; },
                                     [](const MeshWork& work) { return work.fetchFailed; }),
      [&](std::size_t i, MeshWork& work) {
        if (work.fetchFailed) return fetched = false;
        if (work.part) WriteDeferredSrf(run, work.srf, *work.part);
        if (work.marker) parts.markers.push_back(std::move(*work.marker));
        if (work.nameRefused) status.Lose(E_FAIL);
        if (!work.part) return true;
        PolyMesh& placed = *work.part;
        parts.slots[i] = std::move(work.part);
        PolyMesh*& named = parts.byName[placed.name];
        if (named && genSrf) LogReplacedFile(run, placed.name);
        named = &placed;
        if (genSrf) status.Set(CommitItemSrf(run, work.srf));
        return true;
      });
  return fetched;
}

// Second pass: each marker gives the first part of its name without the
// leading "_" that part's origin, its first vertex in the engine's frame.
void PlaceOrigins(Parts& parts) {
  std::unordered_map<std::string_view, PolyMesh*> firstByName;
  for (const PolyMeshPtr& part : parts.slots)
    if (part) firstByName.emplace(part->name, part.get());
  for (const auto& [partName, origin] : parts.markers) {
    auto found = firstByName.find(partName);
    if (found != firstByName.end()) found->second->origin = origin;
  }
}

// One joint per keyframer object node whose own and parent's names are both
// parts, in node order.
std::vector<TemplateJoint> CollectJoints(const Scene& scene, const Parts& parts, const JointDescList* jointDescs) {
  std::vector<TemplateJoint> joints;
  for (const ObjectNode& node : ListObjectNodes(scene)) {
    if (IsMarkerName(node.name)) continue;
    auto child = parts.byName.find(node.name);
    auto parent = parts.byName.find(node.parentName);
    if (child == parts.byName.end() || parent == parts.byName.end()) continue;
    TemplateJoint joint;
    joint.parentName = node.parentName;
    joint.childName = node.name;
    joint.offset = VecSub(child->second->origin, parent->second->origin);
    if (jointDescs) joint.desc = FindJointDesc(*jointDescs, joint.parentName, joint.childName);
    joints.push_back(std::move(joint));
  }
  return joints;
}

// In a figure (a template with a joint), each part that no joint names, in
// mesh order: "Mesh '%s' is a part without a joint" (LogWarning), as
// Blender's default cube left in the scene would be. S_OK, or E_FAIL when a
// strict run warned.
Status WarnUnjoinedParts(const RunContext& run, const std::vector<const PolyMesh*>& placed,
                         const std::vector<TemplateJoint>& joints) {
  if (joints.empty()) return S_OK;
  std::unordered_set<std::string_view> joined;
  for (const TemplateJoint& joint : joints) {
    joined.insert(joint.parentName);
    joined.insert(joint.childName);
  }
  Status status = S_OK;
  for (const PolyMesh* part : placed)
    if (joined.count(part->name) == 0 &&
        Failed(LogWarning(run, "Mesh '" + DisplayText(part->name) + "' is a part without a joint")))
      status = E_FAIL;
  return status;
}

}  // namespace

Status RunGeneralImport(const RunContext& run, const std::string& inputPath,
                        const std::optional<std::string>& namePrefix, const std::string& outputDir, bool genSrf,
                        bool genTemplate, const JointDescList* jointDescs) {
  WaitCursor waitCursor(*run.host);
  const std::string baseName = BaseName(inputPath);
  ScenePtr scene;
  int meshCount = 0;
  if (Status opened = OpenRunScene(run, inputPath, scene, meshCount); Failed(opened)) return opened;
  RunStatus status;  // E_FAIL until something was written

  // Declared after the scene: the parts are released before it is closed.
  Parts parts;
  parts.slots.resize(static_cast<std::size_t>(meshCount));
  if (!ConvertParts(run, *scene, namePrefix, outputDir, genSrf, parts, status)) return E_FAIL;
  if (!genTemplate) {
    // A run that writes nothing says why, unless a refused name already did.
    if (!genSrf) LogNothingAskedFor(run);
    else if (meshCount == 0) LogNoMesh(run);
    else if (!Failed(status.lost) && std::none_of(parts.slots.begin(), parts.slots.end(),
                                                  [](const PolyMeshPtr& part) { return part != nullptr; }))
      LogNoPart(run);
    return status.Result();
  }

  PlaceOrigins(parts);
  std::vector<const PolyMesh*> placed;
  for (const PolyMeshPtr& part : parts.slots)
    if (part) placed.push_back(part.get());
  std::vector<TemplateJoint> joints = CollectJoints(*scene, parts, jointDescs);
  if (Failed(WarnUnjoinedParts(run, placed, joints))) status.Lose(E_FAIL);
  status.Set(ShowFileFailure(run, WriteTemplate(run, outputDir + baseName + ".UNI", baseName, placed, joints)));
  return status.Result();
}

}  // namespace brix
