// brix-inspect --png: the preview sheet of one SRF or .Bldg file, or of the
// figure or piece a UNI or .Furn assembles.
#include "common/host.h"
#include "formats/engine_file_kinds.h"
#include "inspect/inspect_options.h"
#include "previews/png_file.h"
#include "previews/preview_document.h"

namespace brix::inspect {
namespace {

// What brix-inspect says of a picture that could not be saved, on one line:
// the encoder's reason, or "cannot write PATH: REASON".
std::string SaveFailureText(const Error& error) {
  if (!error.reason.empty()) return error.reason;
  std::string text = "cannot write " + error.file;
  if (error.systemCode != 0) text += ": " + SystemErrorText(error.systemCode);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

int RunPng(const InspectOptions& options, std::ostream& err) {
  using namespace preview;
  const std::string& file = options.files.front();
  const PreviewDocument document = LoadPreviewDocument(file);
  if (document.kind == DocumentKind::Text) {
    err << "brix-inspect: --png draws " << EngineKindList("and") << " files: " << file << "\n";
    return kExitUsage;
  }
  if (document.kind == DocumentKind::Unreadable) {
    for (const std::string& problem : document.problems) err << problem << "\n";
    return kExitMalformed;
  }
  VariantChoice variant;
  if (options.variant) {
    variant.index = FindVariant(document, *options.variant);
    if (variant.index < 0) {
      err << "brix-inspect: " << file << " has no variant \"" << *options.variant << "\"";
      if (!document.variants.empty()) {
        err << " (it has";
        for (const SrfVariant& v : document.variants) err << " \"" << v.name << "\"";
        err << ")";
      }
      err << "\n";
      return kExitUsage;
    }
  }
  SheetOptions sheet;
  sheet.size = {options.width, options.height};
  if (const Outcome saved = SavePng(DrawDocument(document, sheet, variant), options.png); !saved) {
    err << "brix-inspect: " << SaveFailureText(saved.error()) << "\n";
    return kExitMalformed;
  }
  return kExitWellFormed;
}

}  // namespace brix::inspect
