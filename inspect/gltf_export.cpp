// brix-inspect --gltf: the one file as an editable glTF scene, assembled as
// the engine places it.
#include <string>

#include "common/display_text.h"
#include "common/host.h"
#include "common/path.h"
#include "export/gltf_file.h"
#include "export/bldg_scene.h"
#include "export/furn_scene.h"
#include "export/srf_mesh.h"
#include "export/uni_scene.h"
#include "inspect/file_report.h"
#include "inspect/inspect_options.h"
#include "inspect/printers.h"
#include "readers/bldg_reader.h"
#include "readers/furn_reader.h"
#include "readers/srf_reader.h"
#include "readers/uni_reader.h"

namespace brix::inspect {
namespace {

// The name a part of the scene takes from its file: the base name, without
// the prefix the run put before it.
std::string PartName(const std::string& path, const std::optional<std::string>& prefix) {
  std::string name = BaseName(path);
  if (prefix && name.size() > prefix->size() && name.compare(0, prefix->size(), *prefix) == 0)
    name.erase(0, prefix->size());
  return name;
}

// The SRF file of each entry, found beside the file that names them by the
// entry's name (after the prefix); false with the problems of every file
// that is missing or malformed.
template <typename Entry>
bool ReadPartFiles(const std::string& file, const std::optional<std::string>& prefix,
                   const std::vector<Entry>& entries, ReadProblems& problems, std::vector<SrfFile>& parts) {
  bool all = true;
  for (std::size_t i = 0; i < entries.size(); ++i)
    all = ReadSrf(DirectoryOf(file) + prefix.value_or("") + entries[i].name + ".SRF", problems, parts[i]) && all;
  return all;
}

// The asset of the file, or its problems (false).
bool AssetOf(const InspectOptions& options, FileKind kind, ReadProblems& problems, GltfAsset& asset) {
  const std::string& file = options.files.front();
  switch (kind) {
    case FileKind::Srf: {
      SrfFile srf;
      if (!ReadSrf(file, problems, srf)) return false;
      asset = SrfScene(srf, PartName(file, options.prefix));
      return true;
    }
    case FileKind::Uni: {
      UniFile uni;
      if (!ReadUni(file, problems, uni)) return false;
      std::vector<SrfFile> parts(uni.parts.size());
      if (!ReadPartFiles(file, options.prefix, uni.parts, problems, parts)) return false;
      asset = UniScene(uni, parts);
      return true;
    }
    case FileKind::Furn: {
      FurnFile furn;
      if (!ReadFurn(file, problems, furn)) return false;
      // Each entry's SRF names its file, prefix and all.
      std::vector<UniPart> named(furn.parts.size());
      for (std::size_t i = 0; i < furn.parts.size(); ++i) named[i].name = furn.parts[i].srfName;
      std::vector<SrfFile> parts(furn.parts.size());
      if (!ReadPartFiles(file, std::nullopt, named, problems, parts)) return false;
      asset = FurnScene(furn, parts);
      return true;
    }
    case FileKind::Bldg: {
      BldgFile bldg;
      if (!ReadBldg(file, problems, bldg)) return false;
      std::vector<UniPart> named;
      for (const BldgObject& object : bldg.objects) named.push_back({object.srfName, {}, {}, 0});
      for (const BldgRegion& region : bldg.regions)
        for (const BldgObject& object : region.objects) named.push_back({object.srfName, {}, {}, 0});
      std::vector<SrfFile> objects(named.size());
      if (!ReadPartFiles(file, std::nullopt, named, problems, objects)) return false;
      asset = BldgScene(bldg, objects, options.prefix);
      return true;
    }
    default: return false;
  }
}

}  // namespace

int RunGltf(const InspectOptions& options, std::ostream& out, std::ostream& err) {
  const std::string& file = options.files.front();
  GltfForm form = GltfForm::Binary;
  if (!GltfFormOfPath(options.gltf, form)) {
    err << "brix-inspect: --gltf writes a .glb or .gltf file: " << DisplayText(options.gltf) << "\n";
    return kExitUsage;
  }
  const FileKind kind = KindOfPath(file);
  if (kind == FileKind::Unknown) {
    err << "brix-inspect: --gltf converts SRF, UNI, .Furn and .Bldg files: " << DisplayText(file) << "\n";
    return kExitUsage;
  }
  FileReport report;
  report.path = file;
  report.kind = kind;
  GltfAsset asset;
  if (!AssetOf(options, kind, report.problems, asset)) {
    PrintProblems(report, out);
    return kExitMalformed;
  }
  if (const Outcome written = WriteGltfFile(asset, options.gltf, form); !written) {
    const Error& error = written.error();
    err << "brix-inspect: cannot write " << DisplayText(error.file);
    if (error.systemCode != 0) err << ": " << SystemErrorText(error.systemCode);
    err << "\n";
    return kExitMalformed;
  }
  return kExitWellFormed;
}

}  // namespace brix::inspect
