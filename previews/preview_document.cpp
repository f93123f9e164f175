#include "previews/preview_document.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <optional>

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

Outcome LoadSurface(const std::string& path, ReadProblems& problems, PreviewDocument& document) {
  SrfFile srf;
  const Outcome read = ReadSrf(path, problems, srf);
  document.mesh = PreviewOfSrf(srf);
  document.variants = std::move(srf.variants);
  return read;
}

Outcome LoadBuilding(const std::string& path, ReadProblems& problems, PreviewDocument& document) {
  return ReadBldg(path, problems, document.building);
}

// The file's text and its scene's parts, assembled with the first of the
// prefixes that finds every SRF file it names; the problems of the first
// try when none does.
Outcome LoadAssembly(const std::string& path, std::initializer_list<std::optional<std::string>> prefixes,
                     ReadProblems& problems, PreviewDocument& document) {
  document.text = Head(path);
  GltfAsset asset;
  bool assembled = false;
  bool first = true;
  for (const std::optional<std::string>& prefix : prefixes) {
    ReadProblems later;
    assembled = ReadEngineScene(path, prefix, first ? problems : later, asset);
    first = false;
    if (assembled) {
      problems.clear();
      break;
    }
  }
  document.parts = AssembledParts(asset);
  if (assembled) return {};
  return problems.empty() ? Error::At(ErrorKind::Malformed, path, "") : problems.front();
}

// A UNI's SRF files carry no prefix, or the UNI's own name, as the dialog
// gives it.
Outcome LoadFigure(const std::string& path, ReadProblems& problems, PreviewDocument& document) {
  return LoadAssembly(path, {std::nullopt, BaseName(path)}, problems, document);
}

// Any file with a glTF scene (ReadEngineScene) can be shown so, drawn with
// DrawAssembly.
Outcome LoadAssembled(const std::string& path, ReadProblems& problems, PreviewDocument& document) {
  return LoadAssembly(path, {std::nullopt}, problems, document);
}

Image DrawSurface(const PreviewDocument& document, const SheetOptions& options, VariantChoice variant) {
  if (variant.index < 0 || static_cast<std::size_t>(variant.index) >= document.variants.size())
    return DrawSrfSheet(document.mesh, nullptr, options);
  const SrfVariant& chosen = document.variants[static_cast<std::size_t>(variant.index)];
  const PreviewVariant shown{LabelString(chosen.name), chosen.positions, variant.blend};
  return DrawSrfSheet(document.mesh, &shown, options);
}

Image DrawBuilding(const PreviewDocument& document, const SheetOptions& options, VariantChoice) {
  return DrawBldgSheet(document.building, options);
}

Image DrawAssembly(const PreviewDocument& document, const SheetOptions& options, VariantChoice) {
  return DrawAssemblySheet(document.parts, options);
}

// How each kind of file is previewed: one row per kind. load reads the file
// into the document, the problems of every file it read into problems;
// draw makes the sheet of a document it loaded, titled by options.
struct PreviewRow {
  EngineFileKind kind;
  DocumentKind shownAs;
  Outcome (*load)(const std::string& path, ReadProblems& problems, PreviewDocument& document);
  Image (*draw)(const PreviewDocument& document, const SheetOptions& options, VariantChoice variant);
};

constexpr PreviewRow kPreviewRows[] = {
    {EngineFileKind::Srf, DocumentKind::Surface, LoadSurface, DrawSurface},
    {EngineFileKind::Uni, DocumentKind::Assembly, LoadFigure, DrawAssembly},
    {EngineFileKind::Furn, DocumentKind::Assembly, LoadAssembled, DrawAssembly},
    {EngineFileKind::Bldg, DocumentKind::Building, LoadBuilding, DrawBuilding},
};
static_assert(OneRowPerKind(kPreviewRows), "every kind of engine file has its preview");

}  // namespace

DocumentKind KindOfPath(std::string_view path) {
  const PreviewRow* row = RowOfKind(kPreviewRows, EngineKindOfPath(path));
  return row ? row->shownAs : DocumentKind::Text;
}

PreviewDocument LoadPreviewDocument(const std::string& path) {
  PreviewDocument document;
  document.path = path;
  document.file = EngineKindOfPath(path);
  const PreviewRow* row = RowOfKind(kPreviewRows, document.file);
  if (!row) {
    document.text = Head(path);
    return document;
  }
  document.kind = row->shownAs;
  ReadProblems problems;
  if (!row->load(path, problems, document)) {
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
  const PreviewRow* row = RowOfKind(kPreviewRows, document.file);
  if (!row || document.kind == DocumentKind::Unreadable) return {};
  SheetOptions titled = options;
  if (titled.title.empty()) {
    const PathParts parts = SplitPath(document.path);
    titled.title = parts.name + parts.extension;
  }
  return row->draw(document, titled, variant);
}

}  // namespace brix::preview
