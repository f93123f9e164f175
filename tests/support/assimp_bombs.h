// Collada and FBX scenes for the checks in front of assimp: the fixture
// builder's triangle with node trees, models and connections added, built
// small even where assimp would expand them to gigabytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scene_builder.h"

namespace brix::test {

// The text with its first `from` replaced.
inline std::string Replaced(std::string text, const std::string& from, const std::string& with) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), with);
  return text;
}

// The fixture builder's scene of one triangle in the form.
inline std::string TriangleAs(SceneForm form) {
  SceneBuilder b;
  b.Mesh(TriangleMesh("Tri", {1, 2, 3}, {4, -5, 6}, {7, 8, -9}));
  return b.BuildAs(form, "t").front().bytes;
}

inline const std::string& ColladaTriangle() {
  static const std::string dae = TriangleAs(SceneForm::Collada);
  return dae;
}

// The triangle scene with a <library_nodes> of `library` and the visual
// scene's node `top` holding `below`.
inline std::string ColladaWithNodes(const std::string& library, const std::string& below) {
  std::string dae = Replaced(ColladaTriangle(), "<library_visual_scenes>",
                             "<library_nodes>" + library + "</library_nodes>\n<library_visual_scenes>");
  return Replaced(dae, "<visual_scene id=\"scene\">",
                  "<visual_scene id=\"scene\"><node id=\"top\" name=\"Top\">" + below + "</node>");
}

// Library nodes n1..n(levels) each instancing the one below twice; each
// first declared empty under the same id, which assimp replaces by the
// last node of that id.
inline std::string InstancesBehindDuplicateIds(int levels) {
  std::string library = "<node id=\"n0\"><instance_geometry url=\"#geometry0\"/></node>";
  for (int i = 1; i <= levels; ++i) {
    const std::string id = "n" + std::to_string(i);
    const std::string below = "<instance_node url=\"#n" + std::to_string(i - 1) + "\"/>";
    library += "<node id=\"" + id + "\"/><node id=\"" + id + "\">" + below + below + "</node>";
  }
  return ColladaWithNodes(library, "<instance_node url=\"#n" + std::to_string(levels) + "\"/>");
}

inline const std::string& FbxTriangle() {
  static const std::string fbx = TriangleAs(SceneForm::Fbx);
  return fbx;
}

// The triangle FBX (its model 2000000 placing the geometry 1000) with more
// records of these ids of the kind (Model, Material, ...) and more
// object-object connections (child, parent; 0 is the scene's root).
inline std::string FbxWithModels(const std::vector<std::uint64_t>& ids,
                                 const std::vector<std::pair<std::uint64_t, std::uint64_t>>& links,
                                 const std::string& kind = "Model") {
  std::string models, connections;
  for (std::uint64_t id : ids)
    models += "\t" + kind + ": " + std::to_string(id) + ", \"" + kind + "::m" + std::to_string(id) + "\", \"" +
              (kind == "Model" ? "Null" : "") + "\" {\n\t}\n";
  for (const auto& [child, parent] : links)
    connections += "\tC: \"OO\"," + std::to_string(child) + "," + std::to_string(parent) + "\n";
  std::string fbx = Replaced(FbxTriangle(), "}\n\nConnections:  {\n", models + "}\n\nConnections:  {\n");
  return fbx.substr(0, fbx.size() - 2) + connections + "}\n";
}

// Models 5000000 on in a chain below the root.
inline std::string FbxModelChain(std::uint64_t length) {
  std::vector<std::uint64_t> ids;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> links;
  for (std::uint64_t k = 0; k < length; ++k) {
    ids.push_back(5000000 + k);
    links.push_back({5000000 + k, k ? 5000000 + k - 1 : 0});
  }
  return FbxWithModels(ids, links);
}

// Levels of two models, each below both models of the level above: the
// last level is placed 2^levels times.
inline std::string FbxModelsBelowBothAbove(std::uint64_t levels) {
  std::vector<std::uint64_t> ids;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> links;
  for (std::uint64_t level = 0; level < levels; ++level)
    for (std::uint64_t k = 0; k < 2; ++k) {
      const std::uint64_t id = 5000000 + 2 * level + k;
      ids.push_back(id);
      if (level == 0) links.push_back({id, 0});
      for (std::uint64_t above = 0; level > 0 && above < 2; ++above)
        links.push_back({id, 5000000 + 2 * (level - 1) + above});
    }
  return FbxWithModels(ids, links);
}

}  // namespace brix::test
