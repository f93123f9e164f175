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
#include "tests/support/assimp_bombs.h"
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

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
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
