#include "writers/building_run.h"

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "common/ascii.h"
#include "common/display_text.h"
#include "common/run_context.h"
#include "common/number_format.h"
#include "common/ordered_work.h"
#include "common/output_file.h"
#include "common/path.h"
#include "scene/poly_mesh.h"
#include "scene/scene.h"
#include "writers/bldg_writer.h"
#include "writers/building_side.h"
#include "writers/region_table.h"
#include "writers/run_scene.h"
#include "writers/scene_names.h"
#include "writers/srf_writer.h"

namespace brix {
namespace {

// The pool, the table and the objects of one run, and what the run lost on
// the way (a name refused, an SRF file not written): lost output makes the run
// fail even when the .Bldg file is written.
struct BuildingRun {
  std::string prefix;
  std::string outputDir;
  Building building;
  Status lost = S_OK;
  std::set<std::string, std::less<>> objectFiles;  // the SRF names of the objects written
};

void AddSide(const RunContext& run, BuildingRun& state, const SourceMesh& mesh) {
  // An exterior or interior side names its mesh in the file; a portal does not.
  if (AsciiUpper(mesh.name[0]) != 'P' && !AcceptSceneName(run, mesh.name)) {
    state.lost = E_FAIL;
    return;
  }
  VertexPool& pool = state.building.pool;
  const bool wasFull = pool.overflowed;
  std::optional<BuildingSide> side = BuildSide(run, pool, mesh);
  // The first point that finds the pool full is told, once per run.
  if (!wasFull && pool.overflowed) ShowMessage(run, "Creating a .Bldg File", "Too many vertices", MessageIcon::Error);
  if (side) GetRegion(state.building.regions, mesh.name).sides.push_back(std::move(*side));
}

// An object mesh made ready apart from the others: centred on its origin
// and written up to its commit; only its names and origin are kept.
struct ObjectWork {
  bool lost = false;     // its name was refused
  Status warned = S_OK;  // what a warning about it gave
  bool buildingWide = false;
  PolyMeshPtr mesh;
  ItemSrf srf;
};

ObjectWork PrepareObject(const RunContext& run, const SourceMesh& source, const std::string& prefix,
                         const std::string& outputDir, SeenSrfPaths& seen) {
  ObjectWork work;
  const std::string& name = source.name;
  work.buildingWide = name.size() >= 2 && name[1] == '_';
  const std::size_t underscore = work.buildingWide ? 1 : name.find('_', 1);
  if (underscore == std::string::npos) {
    work.warned =
        LogWarning(run, "Object mesh '" + DisplayText(name) + "' has no '_' before the object's name; skipped");
    return work;
  }
  const std::string ownName = name.substr(underscore + 1);
  if (!AcceptSceneName(run, ownName, "object")) {
    work.lost = true;
    return work;
  }

  PolyMeshPtr mesh = ConvertMesh(run, &source);
  if (!mesh) return work;
  ComputeBounds(*mesh);
  const Vector3& lo = mesh->boundsMin;
  const Vector3& hi = mesh->boundsMax;
  // The midpoint of the bounds; in double precision where the extent
  // overflows single precision (the midpoint itself always fits).
  auto mid = [](float a, float b) {
    const float m = a + (b - a) * 0.5f;
    return std::isfinite(m) ? m : float(double(a) + (double(b) - double(a)) * 0.5);
  };
  mesh->origin = {mid(lo.x, hi.x), mid(lo.y, hi.y), mid(lo.z, hi.z)};
  for (PolyVertex& v : mesh->vertices) v.position = VecSub(v.position, mesh->origin);
  // The position is written in the frame of the corner points, (x, z, y).
  mesh->origin.z = -mesh->origin.z;
  mesh->srfName = prefix + ownName;
  work.srf = WriteOrDeferItemSrf(run, seen, outputDir + mesh->srfName + ".SRF", *mesh);
  if (!work.srf.deferred) ReleaseArrays(*mesh);
  work.mesh = std::move(mesh);
  return work;
}

void AddObject(const RunContext& run, BuildingRun& state, const std::string& meshName, ObjectWork& work) {
  if (work.lost || Failed(work.warned)) state.lost = E_FAIL;
  if (!work.mesh) return;
  WriteDeferredSrf(run, work.srf, *work.mesh);
  if (!state.objectFiles.insert(work.mesh->srfName).second)
    LogReplacedObjectFile(run, meshName, work.mesh->srfName.substr(state.prefix.size()));
  if (Failed(CommitItemSrf(run, work.srf))) state.lost = E_FAIL;
  if (work.buildingWide) state.building.objects.push_back(std::move(work.mesh));
  else GetRegion(state.building.regions, meshName).objects.push_back(std::move(work.mesh));
}

// How many meshes may be worked on ahead of the one the run takes next.
constexpr std::size_t kMeshWindow = 512;

// A side's or object's name: its first letter, in any case, is E, I, P or O.
bool IsBuildingRoleName(std::string_view name) {
  if (name.empty()) return false;
  const char role = AsciiUpper(name[0]);
  return role == 'E' || role == 'I' || role == 'P' || role == 'O';
}

// What one mesh gives the run: a side's source mesh, whose corners go into
// the pool in mesh order, or an object made ready.
struct MeshWork {
  bool fetched = true;
  char kind = '\0';      // 'S' side, 'O' object, else nothing
  Status warned = S_OK;  // what a warning about its name gave
  SourceMeshPtr side;
  std::string name;
  ObjectWork object;
};

}  // namespace

Status RunBuilding(const RunContext& run, const std::string& inputPath, const std::optional<std::string>& namePrefix,
                   const std::string& outputDir, const std::string& soulClass) {
  WaitCursor wait(*run.host);
  BuildingRun state;
  state.prefix = namePrefix.value_or(std::string());
  state.outputDir = outputDir;
  const std::string objectName = namePrefix ? *namePrefix : BaseName(inputPath);
  ScenePtr scene;
  int count = 0;
  if (Status opened = OpenRunScene(run, inputPath, scene, count); Failed(opened)) return opened;
  // The meshes are fetched, and the objects written, in parallel; the run
  // takes them in mesh order, so logs, boxes, pool and files are those of
  // one after the other.
  bool fetched = true;
  SeenSrfPaths seen;
  WorkInOrder<MeshWork>(
      run, std::size_t(count), OpenFilesWindow(run, kMeshWindow),
      [&](const RunContext& item, std::size_t i) {
        MeshWork work;
        SourceMeshPtr mesh;
        if (Outcome got = GetMesh(*scene, int(i), mesh); !got || !mesh) {
          if (!got) ReportMeshError(item, got.error());
          work.fetched = false;
          return work;
        }
        AppendLog(item, "Found mesh '" + DisplayText(mesh->name) + "'\r\n");
        work.warned = WarnIfCopyOfRoleName(item, mesh->name, IsBuildingRoleName);
        switch (mesh->name.empty() ? '\0' : AsciiUpper(mesh->name[0])) {
          case 'E':
          case 'I':
          case 'P':
            work.kind = 'S';
            work.side = std::move(mesh);
            break;
          case 'O':
            work.kind = 'O';
            work.name = mesh->name;
            work.object = PrepareObject(item, *mesh, state.prefix, state.outputDir, seen);
            break;
          default: work.warned = WarnNoRole(item, mesh->name); break;
        }
        return work;
      },
      SyncItemSrfsTogether<MeshWork>([](MeshWork& work) { return &work.object.srf; },
                                     [](const MeshWork& work) { return !work.fetched; }),
      [&](std::size_t, MeshWork& work) {
        if (!work.fetched) return fetched = false;
        if (Failed(work.warned)) state.lost = E_FAIL;
        if (work.kind == 'S') AddSide(run, state, *work.side);
        if (work.kind == 'O') AddObject(run, state, work.name, work.object);
        return true;
      });
  if (!fetched) return E_FAIL;

  // Sides whose corners found the pool full would point at the wrong corner
  // points: no file rather than a wrong one.
  if (state.building.pool.overflowed) return E_FAIL;

  const std::string path = outputDir + objectName + ".Bldg";
  AppendLog(run, "Creating '" + DisplayText(path) + "'\r\n");
  const Status status = ShowFileFailure(run, WriteBldg(run, path, objectName, soulClass, state.building));
  if (Failed(status)) return status;
  return state.lost;
}

}  // namespace brix
