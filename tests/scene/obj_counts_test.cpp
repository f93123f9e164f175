// The statement counts of an OBJ text added up from parts, as the reader
// counts a large file: the same at whatever line the parts meet.
#include "scene/obj/obj_counts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace brix {
namespace {

void ExpectSameCounts(const ObjStatementCounts& a, const ObjStatementCounts& b) {
  EXPECT_EQ(a.vertices, b.vertices);
  EXPECT_EQ(a.texVertices, b.texVertices);
  EXPECT_EQ(a.normals, b.normals);
  EXPECT_EQ(a.faces, b.faces);
  EXPECT_EQ(a.corners, b.corners);
  EXPECT_EQ(a.indices, b.indices);
  EXPECT_EQ(a.switches, b.switches);
  EXPECT_EQ(a.groups, b.groups);
  EXPECT_EQ(a.mostFaces, b.mostFaces);
  EXPECT_EQ(a.mostCorners, b.mostCorners);
  EXPECT_EQ(a.grouped, b.grouped);
  EXPECT_EQ(a.tail.faces, b.tail.faces);
  EXPECT_EQ(a.tail.corners, b.tail.corners);
  EXPECT_EQ(a.tail.opened, b.tail.opened);
}

TEST(ObjCountsTest, PartsMeetingAtAnyLineAddUpToTheWhole) {
  const std::string text =
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n"
      "f 1 2 3\nf 1 2 3 1\n"  // before any group
      "g a\nf 1 2 3\nusemtl m\nl 1 2\n"
      "o b\n"  // a group without faces, lines or points
      "g c\np 1\nf 1 2 3\nf 1 2 3\nf 1 2 3\n"
      "o d\nf 1 2 3 1 2\n";
  ObjStatementCounts whole;
  AddObjStatementCounts(whole, CountObjStatements(text));
  EXPECT_EQ(whole.faces, 7u);
  for (std::size_t first = 0; first < text.size(); first = text.find('\n', first) + 1)
    for (std::size_t second = first; second < text.size(); second = text.find('\n', second) + 1) {
      const std::string_view view = text;
      ObjStatementCounts added;
      AddObjStatementCounts(added, CountObjStatements(view.substr(0, first)));
      AddObjStatementCounts(added, CountObjStatements(view.substr(first, second - first)));
      AddObjStatementCounts(added, CountObjStatements(view.substr(second)));
      SCOPED_TRACE(std::to_string(first) + ", " + std::to_string(second));
      ExpectSameCounts(added, whole);
      ObjMemoryBudget a, b;
      EXPECT_EQ(a.TakeScene(added, text.size()), b.TakeScene(text, text.size()));
    }
}

}  // namespace
}  // namespace brix
