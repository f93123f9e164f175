#include "writers/furniture_run.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/display_text.h"
#include "common/run_context.h"
#include "common/number_format.h"
#include "common/ordered_work.h"
#include "common/output_file.h"
#include "common/path.h"
#include "scene/poly_mesh.h"
#include "scene/scene.h"
#include "writers/furn_writer.h"
#include "writers/furniture_roles.h"
#include "writers/run_scene.h"
#include "writers/scene_names.h"
#include "writers/srf_writer.h"

namespace brix {
namespace {

// One mesh index of the scene: its converted mesh (or none) and its role.
struct MeshSlot {
  PolyMeshPtr mesh;
  FurnitureRole role = FurnitureRole::None;
};

// The seat's sides: the name from its fifth character on ("SIT_FB" gives
// "FB", "SIT" gives nothing).
std::string SitSides(const std::string& name) { return name.size() > 4 ? name.substr(4) : std::string(); }

// Puts a box or sit mesh into its slot; a later one of the same role takes
// over from an earlier one, which is reported and no longer used.
void TakeSingle(const RunContext& run, std::vector<MeshSlot>& slots, int& index, int i, const char* what) {
  if (index >= 0)
    AppendLog(run, std::string(what) + " mesh '" + DisplayText(slots[std::size_t(index)].mesh->name) +
                       "' is not used: a later one replaces it\r\n");
  index = i;
}

// How many meshes may be worked on ahead of the one the run takes next.
constexpr std::size_t kMeshWindow = 512;

// What one mesh gives the run, worked on apart from the others: its mesh
// with its role (a part written up to its commit), or why there is none.
// Only names, bounds and the seat's sides are kept of it.
struct MeshWork {
  bool fetched = true;
  bool nameRefused = false;
  Status warned = S_OK;  // what a warning about its name gave
  FurnitureRole role = FurnitureRole::None;
  PolyMeshPtr mesh;
  ItemSrf srf;  // a part's SRF file to commit
};

MeshWork WorkOnMesh(const RunContext& run, const Scene& scene, std::size_t index, const std::string& prefix,
                    const std::string& outputDir, SeenSrfPaths& seen) {
  MeshWork work;
  SourceMeshPtr source;
  if (Outcome fetched = GetMesh(scene, int(index), source); !fetched || !source) {
    if (!fetched) ReportMeshError(run, fetched.error());
    work.fetched = false;
    return work;
  }
  PolyMeshPtr mesh = ConvertMesh(run, source.get());
  if (!mesh) return work;
  const FurnitureRole role = FurnitureRoleOf(source->name);
  if (role == FurnitureRole::Ignored) return work;
  work.warned = WarnIfCopyOfRoleName(run, source->name, [](std::string_view name) {
    const FurnitureRole copied = FurnitureRoleOf(name);
    return copied == FurnitureRole::Box || copied == FurnitureRole::Sit;
  });
  if ((role == FurnitureRole::Part || role == FurnitureRole::Sit) && !AcceptSceneName(run, mesh->name)) {
    work.nameRefused = true;
    return work;
  }
  work.role = role;
  switch (role) {
    case FurnitureRole::Part:
      NormalizeToBox(*mesh);
      mesh->srfName = prefix + mesh->name;
      work.srf = WriteOrDeferItemSrf(run, seen, outputDir + mesh->srfName + ".SRF", *mesh);
      break;
    case FurnitureRole::Box: ComputeBounds(*mesh); break;
    case FurnitureRole::Sit:
      ComputeBounds(*mesh);
      mesh->sitSides = SitSides(mesh->name);
      break;
    case FurnitureRole::Ignored:
    case FurnitureRole::None: break;
  }
  if (!work.srf.deferred) ReleaseArrays(*mesh);
  work.mesh = std::move(mesh);
  return work;
}

}  // namespace

Status RunFurniture(const RunContext& run, const std::string& inputPath, const std::optional<std::string>& namePrefix,
                    const std::string& outputDir, const std::string& soulClass) {
  WaitCursor wait(*run.host);
  const std::string prefix = namePrefix.value_or(std::string());
  const std::string objectName = namePrefix ? *namePrefix : BaseName(inputPath);
  ScenePtr scene;
  int count = 0;
  if (Status opened = OpenRunScene(run, inputPath, scene, count); Failed(opened)) return opened;
  std::vector<MeshSlot> slots(static_cast<std::size_t>(count));
  int boxIndex = -1;
  int sitIndex = -1;
  // Output lost on the way (an SRF file not written, a name refused) makes
  // the run fail even when the .Furn file is written.
  Status lost = S_OK;
  std::set<std::string, std::less<>> partNames;  // of the SRF files written

  // The meshes are converted (and the parts written) in parallel and taken
  // in mesh order, so logs, boxes and files are those of one after the other.
  bool fetched = true;
  SeenSrfPaths seen;
  WorkInOrder<MeshWork>(
      run, slots.size(), OpenFilesWindow(run, kMeshWindow),
      [&](const RunContext& item, std::size_t i) { return WorkOnMesh(item, *scene, i, prefix, outputDir, seen); },
      SyncItemSrfsTogether<MeshWork>([](MeshWork& work) { return &work.srf; },
                                     [](const MeshWork& work) { return !work.fetched; }),
      [&](std::size_t i, MeshWork& work) {
        if (!work.fetched) return fetched = false;
        if (work.nameRefused || Failed(work.warned)) lost = E_FAIL;
        if (!work.mesh) return true;
        WriteDeferredSrf(run, work.srf, *work.mesh);
        MeshSlot& slot = slots[i];
        slot.role = work.role;
        slot.mesh = std::move(work.mesh);
        if (work.role == FurnitureRole::Part && !partNames.insert(slot.mesh->name).second)
          LogReplacedFile(run, slot.mesh->name);
        if (work.role == FurnitureRole::Part && Failed(CommitItemSrf(run, work.srf))) lost = E_FAIL;
        if (work.role == FurnitureRole::Box) TakeSingle(run, slots, boxIndex, int(i), "Box");
        if (work.role == FurnitureRole::Sit) TakeSingle(run, slots, sitIndex, int(i), "Sit");
        return true;
      });
  if (!fetched) return E_FAIL;

  FurnContents contents;
  contents.objectName = objectName;
  contents.soulClass = soulClass;
  if (boxIndex >= 0) contents.box = slots[std::size_t(boxIndex)].mesh.get();
  if (sitIndex >= 0) contents.sit = slots[std::size_t(sitIndex)].mesh.get();
  for (const MeshSlot& slot : slots) {
    if (!slot.mesh) continue;
    if (slot.role == FurnitureRole::Part) contents.parts.push_back(slot.mesh.get());
    // A mesh of no role has neither bounds nor a surface to list.
    if (slot.role == FurnitureRole::None && Failed(WarnNoRole(run, slot.mesh->name))) lost = E_FAIL;
  }

  // A flat box leaves nothing to scale the parts by: no file rather than one
  // whose numbers the engine cannot use.
  if (contents.box && IsFlatBox(*contents.box)) {
    ShowMessage(run, "Creating a .Furn File",
                "The box mesh '" + DisplayText(contents.box->name) + "' is flat: its extent on an axis is below 0.001",
                MessageIcon::Error);
    return E_FAIL;
  }

  const Status status = ShowFileFailure(run, WriteFurn(run, outputDir + objectName + ".Furn", contents, *scene));
  if (Failed(status)) return status;
  return lost;
}

}  // namespace brix
