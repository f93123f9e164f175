#include "writers/furniture_run.h"

#include <vector>

#include "common/display_text.h"
#include "common/host.h"
#include "common/number_format.h"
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
void TakeSingle(std::vector<MeshSlot>& slots, int& index, int i, const char* what) {
  if (index >= 0)
    AppendLog(std::string(what) + " mesh '" + DisplayText(slots[std::size_t(index)].mesh->name) +
              "' is not used: a later one replaces it\r\n");
  index = i;
}

}  // namespace

Status RunFurniture(const std::string& inputPath, const std::optional<std::string>& namePrefix,
                    const std::string& outputDir, const std::string& soulClass) {
  WaitCursor wait;
  const std::string prefix = namePrefix.value_or(std::string());
  const std::string objectName = namePrefix ? *namePrefix : BaseName(inputPath);
  ScenePtr scene;
  int count = 0;
  if (Status opened = OpenRunScene(inputPath, scene, count); Failed(opened)) return opened;
  std::vector<MeshSlot> slots(static_cast<std::size_t>(count));
  int boxIndex = -1;
  int sitIndex = -1;
  // Output lost on the way (an SRF file not written, a name refused) makes
  // the run fail even when the .Furn file is written.
  Status lost = S_OK;

  for (int i = 0; i < count; ++i) {
    SourceMeshPtr source;
    if (GetMesh(*scene, i, source) != FetchResult::Ok) return E_FAIL;
    PolyMeshPtr mesh = ConvertMesh(source.get());
    if (!mesh) continue;
    const FurnitureRole role = FurnitureRoleOf(source->name);
    if (role == FurnitureRole::Ignored) continue;
    if ((role == FurnitureRole::Part || role == FurnitureRole::Sit) && !AcceptSceneName(mesh->name)) {
      lost = E_FAIL;
      continue;
    }
    MeshSlot& slot = slots[std::size_t(i)];
    slot.role = role;
    switch (role) {
      case FurnitureRole::Part: {
        NormalizeToBox(*mesh);
        mesh->srfName = prefix + mesh->name;
        slot.mesh = std::move(mesh);
        if (Failed(WriteSrf(outputDir + slot.mesh->srfName + ".SRF", *slot.mesh))) lost = E_FAIL;
        break;
      }
      case FurnitureRole::Box:
        ComputeBounds(*mesh);
        slot.mesh = std::move(mesh);
        TakeSingle(slots, boxIndex, i, "Box");
        break;
      case FurnitureRole::Sit:
        ComputeBounds(*mesh);
        mesh->sitSides = SitSides(mesh->name);
        slot.mesh = std::move(mesh);
        TakeSingle(slots, sitIndex, i, "Sit");
        break;
      case FurnitureRole::Ignored:
      case FurnitureRole::None:
        slot.mesh = std::move(mesh);
        break;
    }
  }

  FurnContents contents;
  contents.objectName = objectName;
  contents.soulClass = soulClass;
  if (boxIndex >= 0) contents.box = slots[std::size_t(boxIndex)].mesh.get();
  if (sitIndex >= 0) contents.sit = slots[std::size_t(sitIndex)].mesh.get();
  for (const MeshSlot& slot : slots) {
    if (!slot.mesh) continue;
    if (slot.role == FurnitureRole::Part) contents.parts.push_back(slot.mesh.get());
    // A mesh of no role has neither bounds nor a surface to list.
    if (slot.role == FurnitureRole::None)
      AppendLog("Mesh '" + DisplayText(slot.mesh->name) + "' has no role; left out\r\n");
  }

  // A flat box leaves nothing to scale the parts by: no file rather than one
  // whose numbers the engine cannot use.
  if (contents.box && IsFlatBox(*contents.box)) {
    ShowMessage("Creating a .Furn File",
                "The box mesh '" + DisplayText(contents.box->name) + "' is flat: its extent on an axis is below 0.001",
                MessageIcon::Error);
    return E_FAIL;
  }

  const Status status = WriteFurn(outputDir + objectName + ".Furn", contents, *scene);
  if (Failed(status)) return status;
  return lost;
}

}  // namespace brix
