// What the checks in front of assimp refuse, each for its reason, before
// assimp reads the file: Collada and FBX files whose lists, node trees,
// records or values would make assimp loop, recurse, allocate without
// bound or fail its own asserts; and the ordinary files they still let
// through. (The large count bombs are in count_bombs_regression_test.)
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "scene/assimp/assimp_scene.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/fbx_binary.h"

namespace brix {
namespace {

using namespace test;

struct Case {
  const char* what;
  std::string bytes;
  const char* reason;  // its start; empty when the file is read
};

class AssimpPrechecksTest : public SceneTest {
protected:
  void SetUp() override {
    if (!AssimpScenesRead()) GTEST_SKIP() << "built without assimp";
  }

  void ExpectRefusedOrRead(const Case& c, const char* name) {
    SCOPED_TRACE(c.what);
    std::string why;
    const OpenResult result = WithReason(OpenScene(run, Write(c.bytes, name)), why);
    if (*c.reason == '\0') {
      EXPECT_EQ(result, OpenResult::Ok) << why;
      return;
    }
    EXPECT_EQ(result, OpenResult::ReadFailed);
    EXPECT_EQ(why.rfind(c.reason, 0), 0u) << why;
  }
};

// The text with its first `from` replaced.
std::string Replaced(std::string text, const std::string& from, const std::string& with) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), with);
  return text;
}

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// The fixture builder's scene of one triangle in the form.
std::string TriangleAs(SceneForm form) {
  SceneBuilder b;
  b.Mesh(TriangleMesh("Tri", {1, 2, 3}, {4, -5, 6}, {7, 8, -9}));
  return b.BuildAs(form, "t").front().bytes;
}

const std::string& ColladaTriangle() {
  static const std::string dae = TriangleAs(SceneForm::Collada);
  return dae;
}

// The triangle scene with a <library_nodes> of `library` and the visual
// scene's node `top` holding `below`.
std::string ColladaWithNodes(const std::string& library, const std::string& below) {
  std::string dae = Replaced(ColladaTriangle(), "<library_visual_scenes>",
                             "<library_nodes>" + library + "</library_nodes>\n<library_visual_scenes>");
  return Replaced(dae, "<visual_scene id=\"scene\">",
                  "<visual_scene id=\"scene\"><node id=\"top\" name=\"Top\">" + below + "</node>");
}

// Library nodes n1..n(levels) each instancing the one below twice; each
// first declared empty under the same id, which assimp replaces by the
// last node of that id.
std::string InstancesBehindDuplicateIds(int levels) {
  std::string library = "<node id=\"n0\"><instance_geometry url=\"#geometry0\"/></node>";
  for (int i = 1; i <= levels; ++i) {
    const std::string id = "n" + std::to_string(i);
    const std::string below = "<instance_node url=\"#n" + std::to_string(i - 1) + "\"/>";
    library += "<node id=\"" + id + "\"/><node id=\"" + id + "\">" + below + below + "</node>";
  }
  return ColladaWithNodes(library, "<instance_node url=\"#n" + std::to_string(levels) + "\"/>");
}

std::string NestedNodes(int depth) { return ColladaWithNodes("", Repeat("<node>", depth) + Repeat("</node>", depth)); }

TEST_F(AssimpPrechecksTest, ColladaListsAndNodeTreesAreCheckedAsAssimpReadsThem) {
  const std::string& dae = ColladaTriangle();
  const Case cases[] = {
      {"a CDATA index list holding a letter", Replaced(dae, "<p>0 1 2</p>", "<p><![CDATA[0 1 x]]></p>"),
       "its <p> list at byte "},
      {"a CDATA index list after digits", Replaced(dae, "<p>0 1 2</p>", "<p>0 1<![CDATA[ x]]></p>"),
       "its <p> list at byte "},
      {"a CDATA index list of digits", Replaced(dae, "<p>0 1 2</p>", "<p><![CDATA[0 1 2]]></p>"), ""},
      {"instances behind duplicate ids", InstancesBehindDuplicateIds(24),
       "its node instances expand to more than the "},
      {"a loop through the last of two equal ids",
       ColladaWithNodes("<node id=\"a\"/><node id=\"a\"><instance_node url=\"#a\"/></node>",
                        "<instance_node url=\"#a\"/>"),
       "its nodes instance themselves"},
      {"a loop by a node's name", ColladaWithNodes("", "<instance_node url=\"#Top\"/>"),
       "its nodes instance themselves"},
      {"a loop to the visual scene", ColladaWithNodes("", "<instance_node url=\"#scene\"/>"),
       "its nodes instance themselves"},
      {"a loop inside <library_nodes>",
       ColladaWithNodes("<node id=\"a\"><node id=\"b\"><instance_node url=\"#a\"/></node></node>", ""),
       "its nodes instance themselves"},
      {"an id spelt with a character reference",
       ColladaWithNodes("<node id=\"&#97;\"><instance_node url=\"#a\"/></node>", ""), "its nodes instance themselves"},
      {"nodes nested 300 deep", NestedNodes(300), "its nodes are nested more than 256 levels deep"},
      {"library nodes nested 300 deep", ColladaWithNodes(Repeat("<node>", 300) + Repeat("</node>", 300), ""),
       "its nodes are nested more than 256 levels deep"},
      {"nodes nested 200 deep", NestedNodes(200), ""},
      {"instances by name and by id",
       ColladaWithNodes("<node id=\"lib\"><instance_geometry url=\"#geometry0\"/></node>",
                        "<instance_node url=\"#lib\"/><instance_node url=\"#node0\"/>"),
       ""},
  };
  for (const Case& c : cases) ExpectRefusedOrRead(c, "scene.dae");
}

const std::string& FbxTriangle() {
  static const std::string fbx = TriangleAs(SceneForm::Fbx);
  return fbx;
}

// The triangle FBX (its model 2000000 placing the geometry 1000) with more
// Model records of these ids and more object-object connections (child,
// parent; 0 is the scene's root).
std::string FbxWithModels(const std::vector<std::uint64_t>& ids,
                          const std::vector<std::pair<std::uint64_t, std::uint64_t>>& links) {
  std::string models, connections;
  for (std::uint64_t id : ids)
    models += "\tModel: " + std::to_string(id) + ", \"Model::m" + std::to_string(id) + "\", \"Null\" {\n\t}\n";
  for (const auto& [child, parent] : links)
    connections += "\tC: \"OO\"," + std::to_string(child) + "," + std::to_string(parent) + "\n";
  std::string fbx = Replaced(FbxTriangle(), "}\n\nConnections:  {\n", models + "}\n\nConnections:  {\n");
  return fbx.substr(0, fbx.size() - 2) + connections + "}\n";
}

// Models 5000000 on in a chain below the root.
std::string FbxModelChain(std::uint64_t length) {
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
std::string FbxModelsBelowBothAbove(std::uint64_t levels) {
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

TEST_F(AssimpPrechecksTest, FbxRecordsAndModelsAreCheckedAsAssimpReadsThem) {
  const std::string& fbx = FbxTriangle();
  const Case cases[] = {
      {"an array count before a line end", Replaced(fbx, "Vertices: *9 {", "Vertices: *200000000\n{"),
       "an array counts 200000000 elements, more than the file holds"},
      {"an array count before spaces and a line end", Replaced(fbx, "Vertices: *9 {", "Vertices: *200000000 \r\n\t{"),
       "an array counts 200000000 elements, more than the file holds"},
      {"a model that is its own parent", FbxWithModels({}, {{2000000, 2000000}}), "a model is among its own parents"},
      {"models that are each other's parents", FbxWithModels({7, 8}, {{7, 0}, {8, 7}, {7, 8}}),
       "a model is among its own parents"},
      {"a chain of 10000 models", FbxModelChain(10000), "its models are nested more than 256 levels deep"},
      {"30 levels of models each below both above", FbxModelsBelowBothAbove(30),
       "its models' connections place more than the "},
      {"ASCII records nested 100000 deep",
       Replaced(fbx, "Objects:  {", Repeat("A: {\n", 100000) + Repeat("}\n", 100000) + "Objects:  {"),
       "its records are nested more than 256 levels deep"},
      {"binary records nested 100000 deep", BinaryFbxNested(100000),
       "its records are nested more than 256 levels deep"},
      {"binary records nested 300 deep", BinaryFbxNested(300), "its records are nested more than 256 levels deep"},
      // Below the bounds: read as before.
      {"a chain of 200 models", FbxModelChain(200), ""},
      {"4 levels of models each below both above", FbxModelsBelowBothAbove(4), ""},
      {"a model placed twice", FbxWithModels({7}, {{7, 0}, {2000000, 7}}), ""},
  };
  for (const Case& c : cases) ExpectRefusedOrRead(c, "scene.fbx");
}

}  // namespace
}  // namespace brix
