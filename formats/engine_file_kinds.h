// The table of the kinds of engine file (formats/engine_file_kinds.inc): one
// enum, each kind's name and extension, and the lists the texts make of
// them. Plain data: the folders above bind their operations to the kinds
// in tables of their own, checked with OneRowPerKind.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "common/ascii.h"

namespace brix {

enum class EngineFileKind {
  Unknown,  // a name that ends in none of the extensions
#define BRIX_ENGINE_FILE_KIND(id, name, extension, listName) id,
#include "formats/engine_file_kinds.inc"
#undef BRIX_ENGINE_FILE_KIND
};

struct EngineFileKindRow {
  EngineFileKind kind;
  std::string_view name;       // "Furn"
  std::string_view extension;  // ".Furn"
  std::string_view listName;   // ".Furn"
};

inline constexpr EngineFileKindRow kEngineFileKinds[] = {
#define BRIX_ENGINE_FILE_KIND(id, name, extension, listName) {EngineFileKind::id, name, extension, listName},
#include "formats/engine_file_kinds.inc"
#undef BRIX_ENGINE_FILE_KIND
};

// Whether every extension begins with its dot and none ends in another, in
// any letter case: otherwise a name could be of two kinds.
constexpr bool ExtensionsTellKindsApart() {
  for (const EngineFileKindRow& row : kEngineFileKinds) {
    if (row.extension.size() < 2 || row.extension.front() != '.') return false;
    for (const EngineFileKindRow& other : kEngineFileKinds)
      if (&other != &row && EndsWithNoCase(row.extension, other.extension)) return false;
  }
  return true;
}
static_assert(ExtensionsTellKindsApart(), "a file name is of one kind at most");

// The index of a known kind's row.
constexpr std::size_t KindIndex(EngineFileKind kind) { return static_cast<std::size_t>(kind) - 1; }

// The row of a known kind.
constexpr const EngineFileKindRow& EngineKindRow(EngineFileKind kind) { return kEngineFileKinds[KindIndex(kind)]; }

// The kind of the file at path by its extension, letter case ignored.
constexpr EngineFileKind EngineKindOfPath(std::string_view path) {
  for (const EngineFileKindRow& row : kEngineFileKinds)
    if (EndsWithNoCase(path, row.extension)) return row.kind;
  return EngineFileKind::Unknown;
}

// "SRF", "UNI", "Furn", "Bldg"; "unknown".
constexpr std::string_view EngineKindName(EngineFileKind kind) {
  return kind == EngineFileKind::Unknown ? "unknown" : EngineKindRow(kind).name;
}

// Every kind's list name, the last two joined by conjunction: with "or",
// "SRF, UNI, .Furn or .Bldg".
inline std::string EngineKindList(std::string_view conjunction) {
  std::string list;
  const std::size_t count = std::size(kEngineFileKinds);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) list += i + 1 == count ? " " + std::string(conjunction) + " " : std::string(", ");
    list += kEngineFileKinds[i].listName;
  }
  return list;
}

// Every kind's extension, comma-separated: ".SRF, .UNI, .Furn, .Bldg".
inline std::string EngineExtensionList() {
  std::string list;
  for (const EngineFileKindRow& row : kEngineFileKinds) list += (list.empty() ? "" : ", ") + std::string(row.extension);
  return list;
}

// Whether a table that binds operations to the kinds (rows with a member
// kind) holds one row per kind, in the order of kEngineFileKinds, so that
// RowOfKind finds each kind's row: for a static_assert beside the table.
template <typename Row, std::size_t N>
constexpr bool OneRowPerKind(const Row (&rows)[N]) {
  if (N != std::size(kEngineFileKinds)) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (rows[i].kind != kEngineFileKinds[i].kind) return false;
  return true;
}

// The row of kind in such a table; null for Unknown.
template <typename Row, std::size_t N>
constexpr const Row* RowOfKind(const Row (&rows)[N], EngineFileKind kind) {
  return kind == EngineFileKind::Unknown ? nullptr : &rows[KindIndex(kind)];
}

}  // namespace brix
