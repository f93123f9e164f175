// The table of the scene formats Brix reads (scene/scene_formats.inc): one
// row per format, the source of every list of them, each row bound to the
// backend that reads the format.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scene/scene_backend.h"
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
  SceneBackend backend;         // opens its files, whether this build reads it or refuses them
};

// Every row, in the table's order, whether this build reads it or not.
std::span<const SceneFormatRow> SceneFormatTable();

// The rows of the formats this build reads, in the table's order.
std::vector<SceneFormatRow> ReadSceneFormats();

// A row's extensions, each with its dot.
std::vector<std::string_view> RowExtensions(const SceneFormatRow& row);

// The row of a format or of one of its forms (GltfBinary: the glTF row);
// none for Unknown.
const SceneFormatRow* SceneFormatRowOf(SceneFormat format);

}  // namespace brix
