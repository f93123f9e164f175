// Scene files on which Debian's assimp 5.2 crashes, aborts or hangs, made
// from the fixture builder's triangle scene: the regression cases of the
// reader that runs apart.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/scene_builder.h"

namespace brix::test::assimp_crashes {

std::string Repeated(const std::string& text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// The text with its first `from` replaced; from must be there.
inline std::string Replaced(std::string text, const std::string& from, const std::string& with) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("no " + from);
  return text.replace(at, from.size(), with);
}

std::string TriangleScene(SceneForm form) {
  SceneBuilder b;
  b.Mesh(TriangleMesh("Tri", {1, 2, 3}, {4, -5, 6}, {7, 8, -9}));
  return b.BuildAs(form, "t").front().bytes;
}

std::string Collada() { return TriangleScene(SceneForm::Collada); }
inline std::string Fbx() { return TriangleScene(SceneForm::Fbx); }

// Nodes nested 10,000 deep around the triangle's node.
inline std::string DeepColladaNodes() {
  return Replaced(Collada(), "<node id=\"node0\"",
                  Repeated("<node>", 10000) + Repeated("</node>", 10000) + "<node id=\"node0\"");
}

// A polygon list that claims a billion polygons.
inline std::string BillionColladaPolygons() {
  std::string dae = Collada();
  const std::size_t from = dae.find("<triangles count=\"1\"");
  dae.replace(from, std::string("<triangles count=\"1\"").size(), "<polygons count=\"1000000000\"");
  return Replaced(dae, "</triangles>", "</polygons>");
}

// A position array that counts no values and holds nine.
inline std::string EmptyCountColladaArray() {
  return Replaced(Collada(), "-positions-array\" count=\"9\"", "-positions-array\" count=\"0\"");
}

// A position accessor that starts a billion values in.
inline std::string FarOffsetColladaAccessor() {
  return Replaced(Collada(), "-positions-array\" count=\"3\" stride=\"3\"",
                  "-positions-array\" count=\"3\" stride=\"3\" offset=\"1000000000\"");
}

// A chain of 10,000 Models, each the child of the one before.
inline std::string ModelChainFbx() {
  std::string models, links;
  for (int i = 0; i < 10000; ++i) {
    const std::string id = std::to_string(900000 + i);
    models += "\tModel: " + id + ", \"Model::c" + std::to_string(i) + "\", \"Null\" {\n\t\tVersion: 232\n\t}\n";
    links += "\tC: \"OO\"," + id + "," + (i ? std::to_string(900000 + i - 1) : std::string("0")) + "\n";
  }
  return Replaced(Replaced(Fbx(), "Objects:  {\n", "Objects:  {\n" + models), "Connections:  {\n",
                  "Connections:  {\n" + links);
}

// An index list whose character that is no digit hides in a CDATA section:
// assimp adds the same index until its memory runs out.
inline std::string CdataIndexCollada() { return Replaced(Collada(), "<p>0 1 2</p>", "<p><![CDATA[0 1 x]]></p>"); }

// A textured triangle whose effect's sampler names itself as its source.
inline std::string SelfSampledCollada() {
  MeshSpec tri = TriangleMesh("Tri", {1, 2, 3}, {4, -5, 6}, {7, 8, -9});
  tri.groups = {{"Wood", {0}}};
  SceneBuilder b;
  b.Material({"Wood", std::array<std::uint8_t, 3>{200, 100, 50}, std::nullopt, std::string("wood.png")}).Mesh(tri);
  return Replaced(b.BuildAs(SceneForm::Collada, "t").front().bytes, "<source>image0-surface</source>",
                  "<source>image0-sampler</source>");
}

// A skin whose source is its own controller.
inline std::string SelfSkinnedCollada() {
  return Replaced(Collada(), "<library_visual_scenes>",
                  "<library_controllers><controller id=\"skin\"><skin source=\"#skin\"/></controller>"
                  "</library_controllers>\n<library_visual_scenes>");
}

// The triangle's Model connected to itself as its parent.
inline std::string SelfParentedFbx() {
  const std::string fbx = Fbx();
  const std::size_t at = fbx.find("\tModel: ") + 8;
  const std::string id = fbx.substr(at, fbx.find(',', at) - at);
  return Replaced(fbx, "C: \"OO\"," + id + ",0\n", "C: \"OO\"," + id + ",0\n\tC: \"OO\"," + id + "," + id + "\n");
}

// ASCII FBX records nested 100,000 deep.
inline std::string DeepFbxRecords() {
  return Replaced(Fbx(), "Objects:  {\n", "Objects:  {\n" + Repeated("N: {\n", 100000) + Repeated("}\n", 100000));
}

}  // namespace brix::test::assimp_crashes
