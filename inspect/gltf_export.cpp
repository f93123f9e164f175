// brix-inspect --gltf: the one file as an editable glTF scene, assembled as
// the engine places it.
#include <string>
#include <utility>

#include "common/display_text.h"
#include "common/error_text.h"
#include "export/engine_scene.h"
#include "export/gltf_file.h"
#include "inspect/file_report.h"
#include "inspect/inspect_options.h"
#include "inspect/printers.h"

namespace brix::inspect {

int RunGltf(const InspectOptions& options, std::ostream& out, std::ostream& err) {
  const std::string& file = options.files.front();
  GltfForm form = GltfForm::Binary;
  if (!GltfFormOfPath(options.gltf, form)) {
    err << "brix-inspect: --gltf writes a .glb or .gltf file: " << DisplayText(options.gltf) << "\n";
    return kExitUsage;
  }
  const EngineFileKind kind = EngineKindOfPath(file);
  if (kind == EngineFileKind::Unknown) {
    err << "brix-inspect: --gltf converts " << EngineKindList("and") << " files: " << DisplayText(file) << "\n";
    return kExitUsage;
  }
  FileReport report;
  report.path = file;
  report.kind = kind;
  GltfAsset asset;
  if (!ReadEngineScene(file, options.prefix, report.problems, asset)) {
    PrintProblems(report, out);
    return kExitMalformed;
  }
  if (const Outcome written = WriteGltfFile(std::move(asset), options.gltf, form); !written) {
    const Error& error = written.error();
    err << "brix-inspect: cannot write " << DisplayText(error.file);
    if (error.systemCode != 0 || !error.reason.empty()) err << ": " << ErrorText(error);
    err << "\n";
    return kExitMalformed;
  }
  return kExitWellFormed;
}

}  // namespace brix::inspect
