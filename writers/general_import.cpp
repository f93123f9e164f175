#include "writers/general_import.h"

#include <functional>
#include <map>
#include <vector>

#include "common/host.h"
#include "common/number_format.h"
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
// name replacing the earlier one.
struct Parts {
  std::vector<PolyMeshPtr> slots;
  std::map<std::string, PolyMesh*, std::less<>> byName;
};

// First pass: converts every mesh, normalises the parts and writes their SRF
// files. False when a mesh cannot be fetched.
bool ConvertParts(const Scene& scene, const std::optional<std::string>& namePrefix, const std::string& outputDir,
                  bool genSrf, Parts& parts, RunStatus& run) {
  for (std::size_t i = 0; i < parts.slots.size(); ++i) {
    SourceMeshPtr source;
    if (GetMesh(scene, static_cast<int>(i), source) == FetchResult::Failed) return false;
    PolyMeshPtr part = ConvertMesh(source.get());
    if (!part || IsMarkerName(source->name)) continue;
    if (!AcceptSceneName(source->name)) {
      run.Lose(E_FAIL);
      continue;
    }
    NormalizeToBox(*part);
    PolyMesh& placed = *part;
    parts.slots[i] = std::move(part);
    parts.byName[source->name] = &placed;
    if (genSrf) run.Set(WriteSrf(outputDir + namePrefix.value_or("") + placed.name + ".SRF", placed));
  }
  return true;
}

// Second pass: each marker gives the first part of its name without the
// leading "_" that part's origin, its first vertex in the engine's frame.
// False when a mesh cannot be fetched.
bool PlaceOrigins(const Scene& scene, Parts& parts) {
  for (std::size_t i = 0; i < parts.slots.size(); ++i) {
    SourceMeshPtr source;
    if (GetMesh(scene, static_cast<int>(i), source) == FetchResult::Failed) return false;
    if (!source || !IsMarkerName(source->name) || source->vertices.empty()) continue;
    const std::string_view partName = std::string_view(source->name).substr(1);
    for (const PolyMeshPtr& part : parts.slots) {
      if (part && part->name == partName) {
        const Vector3& p = source->vertices.front();
        part->origin = {p.x, p.z, -p.y};
        break;
      }
    }
  }
  return true;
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

}  // namespace

Status RunGeneralImport(const std::string& inputPath, const std::optional<std::string>& namePrefix,
                        const std::string& outputDir, bool genSrf, bool genTemplate,
                        const JointDescList* jointDescs) {
  WaitCursor waitCursor;
  const std::string baseName = BaseName(inputPath);
  ScenePtr scene;
  int meshCount = 0;
  if (Status opened = OpenRunScene(inputPath, scene, meshCount); Failed(opened)) return opened;
  RunStatus run;  // E_FAIL until something was written

  // Declared after the scene: the parts are released before it is closed.
  Parts parts;
  parts.slots.resize(static_cast<std::size_t>(meshCount));
  if (!ConvertParts(*scene, namePrefix, outputDir, genSrf, parts, run)) return E_FAIL;
  if (!genTemplate) return run.Result();

  if (!PlaceOrigins(*scene, parts)) return E_FAIL;
  std::vector<const PolyMesh*> placed;
  for (const PolyMeshPtr& part : parts.slots)
    if (part) placed.push_back(part.get());
  run.Set(WriteTemplate(outputDir + baseName + ".UNI", baseName, placed, CollectJoints(*scene, parts, jointDescs)));
  return run.Result();
}

}  // namespace brix
