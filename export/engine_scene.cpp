#include "export/engine_scene.h"

#include "common/path.h"
#include "export/bldg_scene.h"
#include "export/furn_scene.h"
#include "export/srf_mesh.h"
#include "export/uni_scene.h"
#include "readers/bldg_reader.h"
#include "readers/furn_reader.h"
#include "readers/uni_reader.h"

namespace brix {
namespace {

// The name a part of the scene takes from its file: the base name, without
// the prefix the run put before it.
std::string PartName(const std::string& path, const std::optional<std::string>& prefix) {
  std::string name = BaseName(path);
  if (prefix && name.size() > prefix->size() && name.compare(0, prefix->size(), *prefix) == 0)
    name.erase(0, prefix->size());
  return name;
}

// The mesh of the SRF file of each entry, found beside the file that names
// them by the entry's name (after the prefix); false with the problems of
// every file that is missing or malformed. One file's records are held at
// a time.
template <typename Entry>
bool ReadPartFiles(const std::string& file, const std::optional<std::string>& prefix,
                   const std::vector<Entry>& entries, ReadProblems& problems, std::vector<AssetMesh>& parts) {
  const std::string_view extension = EngineKindRow(EngineFileKind::Srf).extension;
  bool all = true;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SrfFile srf;
    const std::string path = DirectoryOf(file) + prefix.value_or("") + entries[i].name + std::string(extension);
    const bool read = bool(ReadSrf(path, problems, srf));
    if (read && all) parts[i] = SrfMesh(srf, entries[i].name);
    all = read && all;
  }
  if (!all) parts.clear();
  return all;
}

bool ReadSrfScene(const std::string& file, const std::optional<std::string>& prefix, ReadProblems& problems,
                  GltfAsset& asset) {
  SrfFile srf;
  if (!ReadSrf(file, problems, srf)) return false;
  asset = SrfScene(srf, PartName(file, prefix));
  return true;
}

bool ReadUniScene(const std::string& file, const std::optional<std::string>& prefix, ReadProblems& problems,
                  GltfAsset& asset) {
  UniFile uni;
  if (!ReadUni(file, problems, uni)) return false;
  std::vector<AssetMesh> parts(uni.parts.size());
  if (!ReadPartFiles(file, prefix, uni.parts, problems, parts)) return false;
  asset = UniScene(uni, std::move(parts));
  return true;
}

bool ReadFurnScene(const std::string& file, const std::optional<std::string>&, ReadProblems& problems,
                   GltfAsset& asset) {
  FurnFile furn;
  if (!ReadFurn(file, problems, furn)) return false;
  // Each entry's SRF names its file, prefix and all.
  std::vector<UniPart> named(furn.parts.size());
  for (std::size_t i = 0; i < furn.parts.size(); ++i) named[i].name = furn.parts[i].srfName;
  std::vector<AssetMesh> parts(furn.parts.size());
  if (!ReadPartFiles(file, std::nullopt, named, problems, parts)) return false;
  asset = FurnScene(furn, std::move(parts));
  return true;
}

bool ReadBldgScene(const std::string& file, const std::optional<std::string>& prefix, ReadProblems& problems,
                   GltfAsset& asset) {
  BldgFile bldg;
  if (!ReadBldg(file, problems, bldg)) return false;
  std::vector<UniPart> named;
  for (const BldgObject& object : bldg.objects) named.push_back({object.srfName, {}, {}, 0});
  for (const BldgRegion& region : bldg.regions)
    for (const BldgObject& object : region.objects) named.push_back({object.srfName, {}, {}, 0});
  std::vector<AssetMesh> objects(named.size());
  if (!ReadPartFiles(file, std::nullopt, named, problems, objects)) return false;
  asset = BldgScene(bldg, std::move(objects), prefix);
  return true;
}

// How each kind of file becomes a scene: one row per kind.
struct SceneRow {
  EngineFileKind kind;
  bool (*read)(const std::string& file, const std::optional<std::string>& prefix, ReadProblems& problems,
               GltfAsset& asset);
};

constexpr SceneRow kSceneRows[] = {
    {EngineFileKind::Srf, ReadSrfScene},
    {EngineFileKind::Uni, ReadUniScene},
    {EngineFileKind::Furn, ReadFurnScene},
    {EngineFileKind::Bldg, ReadBldgScene},
};
static_assert(OneRowPerKind(kSceneRows), "every kind of engine file has its scene");

}  // namespace

bool ReadEngineScene(const std::string& file, const std::optional<std::string>& prefix, ReadProblems& problems,
                     GltfAsset& asset) {
  if (const SceneRow* row = RowOfKind(kSceneRows, EngineKindOfPath(file)))
    return row->read(file, prefix, problems, asset);
  ProblemSink(file, problems).AtFile("not an " + EngineKindList("or") + " file");
  return false;
}

}  // namespace brix
