// The table of the scene formats Brix reads (scene/scene_formats.inc): one
// row per format, the source of every list of them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scene/scene_format.h"

namespace brix {

struct SceneFormatRow {
  SceneFormat format;
  std::string_view name;        // "glTF 2.0"
  std::string_view filterName;  // "glTF"
  std::string_view longName;    // "Wavefront"
  std::string_view extensions;  // ".gltf .glb": lower case, space-separated
  std::string_view needs;       // the build option it needs, or empty
  bool read;                    // this build reads it
};

// Every row, in the table's order, whether this build reads it or not.
std::span<const SceneFormatRow> SceneFormatTable();

// The rows of the formats this build reads, in the table's order.
std::vector<SceneFormatRow> ReadSceneFormats();

// A row's extensions, each with its dot.
std::vector<std::string_view> RowExtensions(const SceneFormatRow& row);

}  // namespace brix
