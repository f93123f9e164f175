// A file that Brix wrote, read back for a preview: a surface (with its
// variants), a building or an assembled UNI or .Furn is drawn as a sheet;
// any other file is shown as its text. Shared by the dialog's preview
// window and brix-inspect --png.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/engine_file_kinds.h"
#include "previews/assembly_sheet.h"
#include "previews/image.h"
#include "previews/preview_mesh.h"
#include "previews/sheet_options.h"
#include "readers/bldg_reader.h"
#include "readers/srf_reader.h"

namespace brix::preview {

// How a preview shows a file (the file's own kind is its EngineFileKind):
// each kind's row in the table of previews says which of these it is.
enum class DocumentKind {
  Surface,     // a sheet with the variants to choose from: an .SRF file
  Building,    // a sheet: a .Bldg file
  Assembly,    // a sheet of the figure or piece assembled, its text beside: a .UNI or .Furn file
  Text,        // any other file: shown as its text
  Unreadable,  // a file of a kind with a sheet that could not be read: see problems
};

struct PreviewDocument {
  std::string path;
  EngineFileKind file = EngineFileKind::Unknown;  // by the name
  DocumentKind kind = DocumentKind::Text;
  PreviewMesh mesh;                  // a surface's base
  std::vector<SrfVariant> variants;  // a surface's variants, in file order
  BldgFile building;
  std::vector<AssembledPart> parts;  // an assembly's
  std::string text;                   // a text file's or an assembly's contents (up to kMaxPreviewText bytes)
  std::vector<std::string> problems;  // what the reader found wrong, one line each
};

// Text files are shown up to this many bytes.
inline constexpr std::size_t kMaxPreviewText = 1u << 20;

// How a file is shown, by its extension in any letter case.
DocumentKind KindOfPath(std::string_view path);

// Reads the file at path for its preview. A surface or building with any
// problem is Unreadable, whatever else could be read; so is a UNI or .Furn
// whose SRF files (a UNI's by its parts' names, with no prefix or with the
// UNI's own name as the prefix, as the dialog gives it) are missing or not
// well formed.
PreviewDocument LoadPreviewDocument(const std::string& path);

// The index of the variant named name, or -1.
int FindVariant(const PreviewDocument& document, std::string_view name);

struct VariantChoice {
  int index = -1;   // -1: the base alone
  float blend = 1;  // 0: the base's shape, 1: the variant's
};

// The sheet of a surface or building (titled with the file's name when
// options give no title); an empty image for any other document. A variant
// index that the surface does not have draws the base alone.
Image DrawDocument(const PreviewDocument& document, const SheetOptions& options, VariantChoice variant = {});

}  // namespace brix::preview
