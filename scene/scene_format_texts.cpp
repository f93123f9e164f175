/*
 * Makes the texts that list the readable formats, for help and for a file dialog. Two joining
 * helpers do the work, one over the rows this build reads and one over the extensions of a row,
 * and the public functions differ in the separators and the text they pass in. Since each starts
 * from ReadSceneFormats, a format the build lacks appears in none of them.
 */
#include "scene/scene_format_texts.h"

#include <string_view>

#include "scene/scene_formats.h"

namespace brix {
namespace {

// The texts of the rows this build reads, joined by separator; each text
// is made from one row.
template <typename RowText>
std::string Joined(std::string_view separator, RowText rowText) {
  std::string joined;
  for (const SceneFormatRow& row : ReadSceneFormats()) {
    // The separator goes before every text but the first, known by the result still being empty; a
    // rowText that gave an empty first text would therefore get no separator after it.
    if (!joined.empty()) joined += separator;
    joined += rowText(row);
  }
  return joined;
}

// A row's extensions, each made into a text, joined by separator.
template <typename ExtensionText>
std::string JoinedExtensions(const SceneFormatRow& row, std::string_view separator, ExtensionText extensionText) {
  std::string joined;
  for (std::string_view extension : RowExtensions(row)) {
    if (!joined.empty()) joined += separator;
    joined += extensionText(extension);
  }
  return joined;
}

// The identity, for callers of JoinedExtensions that want the extensions unchanged.
std::string Itself(std::string_view extension) { return std::string(extension); }

// "*.gltf;*.glb"
std::string Patterns(const SceneFormatRow& row) {
  return JoinedExtensions(row, ";", [](std::string_view extension) { return "*" + std::string(extension); });
}

}  // namespace

std::string SceneFormatNames() {
  return Joined(", ", [](const SceneFormatRow& row) { return std::string(row.name); });
}

// The slash joins the extensions of one format, leaving the comma free to part whole descriptions
// in SceneFormatsDescribed.
std::vector<std::string> SceneFormatDescriptions() {
  std::vector<std::string> descriptions;
  for (const SceneFormatRow& row : ReadSceneFormats())
    descriptions.push_back(std::string(row.longName) + " " + JoinedExtensions(row, "/", Itself));
  return descriptions;
}

std::string SceneFormatsDescribed() {
  std::string described;
  for (const std::string& description : SceneFormatDescriptions())
    described += (described.empty() ? "" : ", ") + description;
  return described;
}

std::string SceneExtensionsListed() {
  return Joined(", ", [](const SceneFormatRow& row) { return JoinedExtensions(row, ", ", Itself); });
}

// Each entry is a label and its pattern, both closed by a bar, and a double bar ends the list.
// With 3DS as the only format read, this gives "Scenes (*.3ds)|*.3ds|3DS files (*.3ds)|*.3ds|All
// Files (*.*)|*.*||".
std::string SceneFileFilter() {
  const std::string scenes = Joined(";", Patterns);
  std::string filter = "Scenes (" + scenes + ")|" + scenes + "|";
  for (const SceneFormatRow& row : ReadSceneFormats()) {
    const std::string patterns = Patterns(row);
    filter += std::string(row.filterName) + " files (" + patterns + ")|" + patterns + "|";
  }
  return filter + "All Files (*.*)|*.*||";
}

}  // namespace brix
