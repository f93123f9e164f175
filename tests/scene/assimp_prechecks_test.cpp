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
  std::string reason;  // its start; empty when the file is read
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
    if (c.reason.empty()) {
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
      {"an id after a name that holds one",
       ColladaWithNodes("<node name='q id=\"z\"' id=\"a\"><instance_node url=\"#a\"/></node>", ""),
       "its nodes instance themselves"},
      {"nodes nested 300 deep", NestedNodes(300), "its nodes are nested more than 256 levels deep"},
      {"library nodes nested 300 deep", ColladaWithNodes(Repeat("<node>", 300) + Repeat("</node>", 300), ""),
       "its nodes are nested more than 256 levels deep"},
      {"elements nested 1000000 deep in a <source>",
       Replaced(dae, "</technique_common></source>",
                "</technique_common><extra>" + Repeat("<a>", 1000000) + Repeat("</a>", 1000000) + "</extra></source>"),
       "its elements are nested more than 1024 levels deep"},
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

// The triangle placed through a skin controller "skin" of one joint and
// three weights, whose <skin> names source and whose <vertex_weights> pair
// joint and weight indexes v, its weights read with the accessor
// attributes weights.
std::string ColladaSkin(const std::string& source, const std::string& v,
                        const std::string& weights = "count=\"3\" stride=\"1\"") {
  const std::string accessor = "<technique_common><accessor source=\"#";
  const std::string controller =
      "<library_controllers><controller id=\"skin\"><skin source=\"#" + source + "\">" +
      "<bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>" +
      "<source id=\"joints\"><Name_array id=\"joints-array\" count=\"1\">Bone</Name_array>" + accessor +
      "joints-array\" count=\"1\" stride=\"1\"><param name=\"JOINT\" type=\"name\"/></accessor></technique_common>" +
      "</source><source id=\"weights\"><float_array id=\"weights-array\" count=\"3\">1 1 1</float_array>" + accessor +
      "weights-array\" " + weights + "><param name=\"WEIGHT\" type=\"float\"/></accessor></technique_common></source>" +
      "<source id=\"matrices\"><float_array id=\"matrices-array\" count=\"16\">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1" +
      "</float_array>" + accessor +
      "matrices-array\" count=\"1\" stride=\"16\"><param name=\"TRANSFORM\" type=\"float4x4\"/></accessor>" +
      "</technique_common></source><joints><input semantic=\"JOINT\" source=\"#joints\"/>" +
      "<input semantic=\"INV_BIND_MATRIX\" source=\"#matrices\"/></joints><vertex_weights count=\"3\">" +
      "<input semantic=\"JOINT\" source=\"#joints\" offset=\"0\"/><input semantic=\"WEIGHT\" source=\"#weights\" " +
      "offset=\"1\"/><vcount>1 1 1</vcount><v>" + v + "</v></vertex_weights></skin></controller>" +
      "</library_controllers>\n<library_visual_scenes>";
  std::string dae = Replaced(ColladaTriangle(), "<library_visual_scenes>", controller);
  dae = Replaced(dae, "<instance_geometry url=\"#geometry0\">", "<instance_controller url=\"#skin\">");
  return Replaced(dae, "</instance_geometry>", "</instance_controller>");
}

// The reason naming the element whose tag starts with the first `tag` of
// bytes.
std::string At(const std::string& bytes, const std::string& tag, const std::string& rest) {
  return "its " + tag.substr(0, tag.find(' ')) + "> element at byte " + std::to_string(bytes.find(tag)) + " " + rest;
}

// Values assimp takes as counts and indexes without a check: each crashed
// it, failed its asserts or kept it looping.
TEST_F(AssimpPrechecksTest, ColladaCountsAndIndexesAreCheckedBeforeAssimpUsesThem) {
  const std::string& dae = ColladaTriangle();
  const std::string positions = "<accessor source=\"#geometry0-positions-array\"";
  const std::string emptyArray = Replaced(dae, "positions-array\" count=\"9\">", "positions-array\" count=\"0\">");
  const std::string manyValues =
      Replaced(dae, "positions-array\" count=\"9\">", "positions-array\" count=\"4000000000\">");
  const std::string farOffset = Replaced(dae, positions, positions + " offset=\"1000000000\"");
  const std::string strideZero =
      Replaced(dae, positions + " count=\"3\" stride=\"3\"", positions + " count=\"1000000000\" stride=\"0\"");
  const std::string polygons = Replaced(Replaced(dae, "<triangles count=\"1\"", "<polygons count=\"1000000000\""),
                                        "</triangles>", "</polygons>");
  const std::string twoLists = Replaced(dae, "<p>0 1 2</p>", "<p>0 1 2</p><p>0 1 2</p>");
  const std::string hugeStride = ColladaSkin("geometry0", "0 0 0 1 0 2", "count=\"3\" stride=\"3.4e38\"");
  const std::string farJoint = ColladaSkin("geometry0", "0 0 4294967295 0 0 0");
  const std::string farWeight = ColladaSkin("geometry0", "0 0 0 7 0 0");
  const std::string manyVertices = Replaced(ColladaSkin("geometry0", "0 0 0 0 0 0"), "<vertex_weights count=\"3\">",
                                            "<vertex_weights count=\"1000000000\">");
  const std::string fewVertices = Replaced(
      Replaced(ColladaSkin("geometry0", "0 0 0 0 0 0"), "<vertex_weights count=\"3\">", "<vertex_weights count=\"1\">"),
      "<vcount>1 1 1</vcount><v>0 0 0 0 0 0</v>", "<vcount>1</vcount><v>0 0</v>");
  const auto effect = [&](const std::string& params, const std::string& texture) {
    return Replaced(dae, "<library_effects>\n",
                    "<library_effects>\n<effect id=\"e\"><profile_COMMON>" + params +
                        "<technique sid=\"common\"><lambert><diffuse><texture texture=\"" + texture +
                        "\" texcoord=\"UV\"/></diffuse></lambert></technique></profile_COMMON></effect>\n");
  };
  const std::string sampler = "<newparam sid=\"s\"><sampler2D><source>i</source></sampler2D></newparam>";
  const std::string looping =
      Replaced(ColladaSkin("other", "0 0 0 0 0 0"), "</library_controllers>",
               "<controller id=\"other\"><skin source=\"#skin\"/></controller></library_controllers>");
  const Case cases[] = {
      {"an empty float_array holding values", emptyArray,
       At(emptyArray, "<accessor", "reads past the end of its array")},
      {"a float_array counting 4000000000 values", manyValues,
       At(manyValues, "<float_array", "counts more values than the file holds")},
      {"an accessor at offset 1000000000", farOffset, At(farOffset, "<accessor", "reads past the end of its array")},
      {"an accessor of 1000000000 elements of stride 0", strideZero,
       At(strideZero, "<accessor", "reads past the end of its array")},
      {"polygons counting 1000000000 primitives", polygons,
       At(polygons, "<polygons", "counts 1000000000 primitives, which its <p> lists (1) do not match")},
      {"triangles in two lists", twoLists,
       At(twoLists, "<triangles", "counts 1 primitives, which its <p> lists (2) do not match")},
      {"a weights accessor of stride 3.4e38", hugeStride,
       At(hugeStride, "<accessor source=\"#weights-array", "reads past the end of its array")},
      {"a skin index of 4294967295", farJoint,
       At(farJoint, "<vertex_weights", "names a joint that its skin does not hold")},
      {"a weight index past the weights", farWeight,
       At(farWeight, "<vertex_weights", "names a weight that its skin does not hold")},
      {"1000000000 weighted vertices", manyVertices,
       At(manyVertices, "<vertex_weights", "counts more vertices than the file holds")},
      {"weights for one of three vertices", fewVertices,
       At(fewVertices, "<vertex_weights", "weights fewer vertices than its mesh holds")},
      {"a skin whose source is its own controller", ColladaSkin("skin", "0 0 0 0 0 0"),
       "its controllers are their own sources"},
      {"two skins that are each other's source", looping, "its controllers are their own sources"},
      {"a texture sampler that is its own source",
       effect("<newparam sid=\"s\"><sampler2D><source>s</source></sampler2D></newparam>", "s"),
       "its effects' parameters refer to themselves"},
      {"a sampler and a surface naming each other",
       effect(sampler + "<newparam sid=\"i\"><surface type=\"2D\"><init_from>s</init_from></surface></newparam>", "s"),
       "its effects' parameters refer to themselves"},
      // Below the bounds: read as before.
      {"a sampler of a surface of an image",
       effect(sampler + "<newparam sid=\"i\"><surface type=\"2D\"><init_from>image</init_from></surface></newparam>",
              "s"),
       ""},
      {"a skin of one joint", ColladaSkin("geometry0", "0 0 0 0 0 0"), ""},
      {"a polygon in one list",
       Replaced(Replaced(dae, "<triangles count=\"1\"", "<polygons count=\"1\""), "</triangles>", "</polygons>"), ""},
  };
  for (const Case& c : cases) ExpectRefusedOrRead(c, "scene.dae");
}

}  // namespace
}  // namespace brix
