/*
 * Loads a file into a PreviewDocument by its extension and later draws that document as a sheet.
 * Loading settles the kind: a failed read turns it into Unreadable, and DrawDocument goes by the
 * kind alone, so whatever was read before the failure is not drawn. Drawing needs no further
 * access to the document's file.
 */
#include "previews/preview_document.h"

#include <algorithm>
#include <fstream>

#include "common/ascii.h"
#include "common/path.h"
#include "export/engine_scene.h"
#include "previews/bldg_sheet.h"
#include "previews/sheet_layout.h"
#include "previews/srf_preview.h"
#include "previews/srf_sheet.h"

namespace brix::preview {
namespace {

std::vector<std::string> Lines(const ReadProblems& problems) {
  std::vector<std::string> lines;
  for (const Error& problem : problems) lines.push_back(FormatProblem(problem));
  return lines;
}

// Reads at most kMaxPreviewText bytes. The buffer starts at full size and is cut to the count
// really read, so a short file gives its whole text and one that cannot be opened gives an empty
// string.
std::string Head(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string text(kMaxPreviewText, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, file.gcount())));
  return text;
}

}  // namespace

DocumentKind KindOfPath(std::string_view path) {
  if (EndsWithNoCase(path, ".srf")) return DocumentKind::Surface;
  if (EndsWithNoCase(path, ".bldg")) return DocumentKind::Building;
  if (EndsWithNoCase(path, ".uni") || EndsWithNoCase(path, ".furn")) return DocumentKind::Assembly;
  return DocumentKind::Text;
}

PreviewDocument LoadPreviewDocument(const std::string& path) {
  PreviewDocument document;
  document.path = path;
  document.kind = KindOfPath(path);
  ReadProblems problems;
  Outcome read;
  switch (document.kind) {
    case DocumentKind::Surface: {
      SrfFile srf;
      read = ReadSrf(path, problems, srf);
      // The mesh is made before the variants are moved out, while srf is still whole.
      document.mesh = PreviewOfSrf(srf);
      document.variants = std::move(srf.variants);
      break;
    }
    case DocumentKind::Building: read = ReadBldg(path, problems, document.building); break;
    case DocumentKind::Assembly: {
      // Taken before the parts are assembled, so the text is there even when the assembly fails.
      document.text = Head(path);
      GltfAsset asset;
      bool assembled = ReadEngineScene(path, std::nullopt, problems, asset);
      if (!assembled && EndsWithNoCase(path, ".uni")) {
        // The second try, with the file's own base name as prefix, collects its problems apart: if
        // it succeeds the first try's are dropped, and if it fails the first try's are the ones
        // reported.
        ReadProblems prefixed;
        assembled = ReadEngineScene(path, BaseName(path), prefixed, asset);
        if (assembled) problems.clear();
      }
      // A failed assembly has to leave read failed even when no problem was listed, because the
      // test after the switch looks only at read.
      if (!assembled) read = problems.empty() ? Error::At(ErrorKind::Malformed, path, "") : problems.front();
      document.parts = AssembledParts(asset);
      break;
    }
    case DocumentKind::Text:
    case DocumentKind::Unreadable: document.text = Head(path); break;
  }
  if (!read) {
    document.kind = DocumentKind::Unreadable;
    document.problems = Lines(problems);
  }
  return document;
}

// Names are compared exactly, case included; of two variants with the same name the first is
// found.
int FindVariant(const PreviewDocument& document, std::string_view name) {
  for (std::size_t i = 0; i < document.variants.size(); ++i)
    if (document.variants[i].name == name) return static_cast<int>(i);
  return -1;
}

Image DrawDocument(const PreviewDocument& document, const SheetOptions& options, VariantChoice variant) {
  // A copy, so that filling in the title leaves the caller's options alone.
  SheetOptions titled = options;
  if (titled.title.empty()) {
    const PathParts parts = SplitPath(document.path);
    titled.title = parts.name + parts.extension;
  }
  switch (document.kind) {
    case DocumentKind::Surface: {
      // Covers both the default index of -1 and one past the end.
      if (variant.index < 0 || static_cast<std::size_t>(variant.index) >= document.variants.size())
        return DrawSrfSheet(document.mesh, nullptr, titled);
      const SrfVariant& chosen = document.variants[static_cast<std::size_t>(variant.index)];
      const PreviewVariant shown{LabelString(chosen.name), chosen.positions, variant.blend};
      return DrawSrfSheet(document.mesh, &shown, titled);
    }
    case DocumentKind::Building: return DrawBldgSheet(document.building, titled);
    case DocumentKind::Assembly: return DrawAssemblySheet(document.parts, titled);
    case DocumentKind::Text:
    case DocumentKind::Unreadable: break;
  }
  return {};
}

}  // namespace brix::preview
