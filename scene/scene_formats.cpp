#include "scene/scene_formats.h"

#include "scene/3ds/3ds_scene.h"
#include "scene/assimp/assimp_scene.h"
#include "scene/content_tests.h"
#include "scene/decoded_backend.h"
#include "scene/gltf/gltf_scene.h"
#include "scene/obj/obj_scene.h"

namespace brix {
namespace {

// Each row's backend and detection, by the row's id.
struct Binding {
  SceneBackend backend;
  SceneDetection detection;
};

constexpr Binding kThreeDs{ReadThreeDsScene, {.signature = ThreeDsSignature, .extensions = ExtensionRule::Fallback}};
constexpr Binding kGltf{ReadDecodedScene<ReadGltfScene>,
                        {.signature = GlbSignature,
                         .syntax = GltfJsonSyntax,
                         .extensions = ExtensionRule::Decides,
                         .formExtension = ".glb",
                         .form = SceneFormat::GltfBinary}};
constexpr Binding kObj{ReadDecodedScene<ReadObjScene>,
                       {.extensions = ExtensionRule::Decides, .statements = ObjStatements}};
constexpr Binding kFbx{ReadDecodedScene<ReadAssimpScene>, {.signature = FbxSignature}};
constexpr Binding kCollada{ReadDecodedScene<ReadAssimpScene>, {.signature = ColladaSignature}};

constexpr SceneFormatRow kRows[] = {
#define BRIX_SCENE_FORMAT(id, name, filterName, longName, extensions, needs, mimeTypes) \
  {SceneFormat::id, name, filterName, longName, extensions, needs, false, k##id.backend, k##id.detection},
#include "scene/scene_formats.inc"
#undef BRIX_SCENE_FORMAT
};

// Whether the build option a row needs is on.
bool BuildHas(std::string_view option) {
  if (option.empty()) return true;
  if (option == "BRIX_ASSIMP") return AssimpScenesRead();
  return false;
}

}  // namespace

std::span<const SceneFormatRow> SceneFormatTable() {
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
    const std::size_t end = rest.find(' ');
    extensions.push_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return extensions;
}

const SceneFormatRow* SceneFormatRowOf(SceneFormat format) {
  if (format == SceneFormat::Unknown) return nullptr;
  for (const SceneFormatRow& row : SceneFormatTable())
    if (row.format == format || row.detection.form == format) return &row;
  return nullptr;
}

}  // namespace brix
