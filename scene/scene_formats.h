// The table of the scene formats Brix reads (scene/scene_formats.inc): one
// row per format, the source of every list of them, each row bound to the
// backend that reads the format and to the tests that know its files.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scene/scene_backend.h"
#include "scene/scene_format.h"

namespace brix {

// Whether a row's extensions choose it when content has not.
enum class ExtensionRule {
  Never,     // content alone tells (FBX, Collada)
  Decides,   // after the content tests a name cannot overrule, before the ones it can
  Fallback,  // after every other test: a file so named that nothing else took
};

// A test of a file's first bytes (scene/content_tests.h): the form of its
// row the bytes show, or Unknown.
using ContentTest = SceneFormat (*)(std::string_view bytes);

// How DetectSceneFormat knows a row's files. It takes, in this order, the
// signatures of all rows, then their syntaxes, then the extensions that
// decide, then the statements, then the fallback extensions; within each,
// the rows in the table's order. The first that matches gives the format.
struct SceneDetection {
  ContentTest signature = nullptr;  // content that tells whatever the name
  ContentTest syntax = nullptr;     // content weaker than every signature that a name cannot overrule
  ExtensionRule extensions = ExtensionRule::Never;
  std::string_view formExtension = {};      // one of the row's extensions that names another form of it
  SceneFormat form = SceneFormat::Unknown;  // that form (".glb": GltfBinary); else the row's own
  ContentTest statements = nullptr;         // content that a deciding extension overrules
};

struct SceneFormatRow {
  SceneFormat format;
  std::string_view name;        // "glTF 2.0"
  std::string_view filterName;  // "glTF"
  std::string_view longName;    // "Wavefront"
  std::string_view extensions;  // ".gltf .glb": lower case, space-separated
  std::string_view needs;       // the build option it needs, or empty
  bool read;                    // this build reads it
  SceneBackend backend;         // opens its files, whether this build reads it or refuses them
  SceneDetection detection;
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
