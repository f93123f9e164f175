/*
 * Holds the table of formats and hands it out whole or cut down to what this build reads. The
 * constant rows are copied once into a list where each row's read flag is set from its build
 * option, and the other functions work from that copy.
 */
#include "scene/scene_formats.h"

#include "scene/assimp/assimp_scene.h"

namespace brix {
namespace {

constexpr SceneFormatRow kRows[] = {
#define BRIX_SCENE_FORMAT(id, name, filterName, longName, extensions, needs) \
  {SceneFormat::id, name, filterName, longName, extensions, needs, false},
#include "scene/scene_formats.inc"
#undef BRIX_SCENE_FORMAT
};

// Whether the build option a row needs is on.
bool BuildHas(std::string_view option) {
  if (option.empty()) return true;
  if (option == "BRIX_ASSIMP") return AssimpScenesRead();
  // An option name not known here counts as off, so a row with a new option stays unread until it
  // is added above.
  return false;
}

}  // namespace

std::span<const SceneFormatRow> SceneFormatTable() {
  // Static, so the returned span and pointers to its rows stay valid; the language runs the
  // initialiser once even with several threads.
  static const std::vector<SceneFormatRow> rows = [] {
    std::vector<SceneFormatRow> all(std::begin(kRows), std::end(kRows));
    for (SceneFormatRow& row : all) row.read = BuildHas(row.needs);
    return all;
  }();
  return rows;
}

std::vector<SceneFormatRow> ReadSceneFormats() {
  std::vector<SceneFormatRow> rows;
  for (const SceneFormatRow& row : SceneFormatTable())
    if (row.read) rows.push_back(row);
  return rows;
}

std::vector<std::string_view> RowExtensions(const SceneFormatRow& row) {
  std::vector<std::string_view> extensions;
  std::string_view rest = row.extensions;
  while (!rest.empty()) {
    // For ".gltf .glb" the space is at 5, giving ".gltf" and leaving ".glb"; the next search finds
    // none, takes the whole rest and ends the loop.
    const std::size_t end = rest.find(' ');
    extensions.push_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return extensions;
}

}  // namespace brix
