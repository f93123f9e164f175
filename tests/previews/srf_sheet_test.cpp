#include "previews/srf_sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "previews/sheet_layout.h"
#include "tests/previews/preview_meshes.h"

namespace brix::preview {
namespace {

using test::Cube;
using test::DifferenceBox;
using test::Grid;
using test::Centre;
using test::Grown;
using test::Holds;
using test::Luma;

// The same points without triangles: the same frame, axes and layout, so
// the pixels that differ are the mesh's.
PreviewMesh PointsOnly(PreviewMesh mesh) {
  mesh.triangles.clear();
  return mesh;
}

TEST(SrfSheet, EveryViewShowsTheWholeMeshCentredAboveItsAxes) {
  const PreviewMesh cube = Cube(50);
  SheetOptions options;
  options.title = "cube.SRF";
  const Image sheet = DrawSrfSheet(cube, nullptr, options);
  const Image empty = DrawSrfSheet(PointsOnly(cube), nullptr, options);
  ASSERT_EQ(SizeOf(sheet), (Size{800, 800}));
  const std::vector<Rect> cells = CellRects(SizeOf(sheet), 2, 2);
  for (int i = 0; i < 4; ++i) {
    const Rect place = ViewRect(cells[static_cast<std::size_t>(i)]);
    const Rect box = DifferenceBox(sheet, empty, place);
    ASSERT_FALSE(box.empty()) << "view " << i;
    // Nothing clipped: the mesh keeps clear of the view's edges.
    EXPECT_TRUE(Holds(Grown(place, -8, -8), box)) << "view " << i;
    EXPECT_LE(std::abs(Centre(box).x - Centre(place).x), 2) << "view " << i;
    // Vertically in the part above the band of the corner's axes.
    const FitArea area = FitAreaOf(place.size());
    EXPECT_LE(std::abs(float(Centre(box).y) - (float(place.top()) + area.centreY)), 2) << "view " << i;
    EXPECT_LT(float(box.bottom()), float(place.top()) + area.height) << "view " << i;
  }
  // The fixed views show the cube as squares of one size.
  const Rect front = DifferenceBox(sheet, empty, ViewRect(cells[0]));
  const Rect top = DifferenceBox(sheet, empty, ViewRect(cells[2]));
  EXPECT_LE(std::abs(front.width - front.height), 1);
  EXPECT_LE(std::abs(front.width - top.width), 1);
}

TEST(SrfSheet, AnInsideOutMeshIsDarkerInEveryView) {
  SheetOptions options;
  const Image outward = DrawSrfSheet(Cube(50), nullptr, options);
  const Image inward = DrawSrfSheet(Cube(50, true), nullptr, options);
  const Image empty = DrawSrfSheet(PointsOnly(Cube(50)), nullptr, options);
  for (const Rect& cell : CellRects(SizeOf(outward), 2, 2)) {
    const Rect place = ViewRect(cell);
    double out = 0, in = 0;
    long count = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
      for (int x = place.left(); x <= place.right(); ++x) {
        if (PixelAt(outward, x, y) == PixelAt(empty, x, y)) continue;
        out += Luma(PixelAt(outward, x, y));
        in += Luma(PixelAt(inward, x, y));
        ++count;
      }
    ASSERT_GT(count, 1000);
    EXPECT_GT(out, 2 * in);
  }
}

TEST(SrfSheet, VariantMovingOneVertexChangesOnlyPixelsNearItAndShowsTheBaseOutline) {
  // A grid of 8 x 8 cells of 10 units; the centre vertex moves 2 units in
  // its plane, inside the base's bounds, so the frame stays as it was.
  PreviewMesh base = Grid(8, 10);
  // Normals that vary across the grid, so that moving a vertex shows.
  for (std::size_t i = 0; i < base.normals.size(); ++i) base.normals[i] = {base.positions[i].x / 60, 0, 1};
  PreviewVariant same{std::string("same"), base.positions};
  PreviewVariant moved = same;
  moved.positions[4 * 9 + 4] = {2, 2, 0};
  SheetOptions options;
  const Image sameSheet = DrawSrfSheet(base, &same, options);
  const Image movedSheet = DrawSrfSheet(base, &moved, options);
  const Image alone = DrawSrfSheet(base, nullptr, options);

  const std::vector<Rect> cells = CellRects(SizeOf(sameSheet), 2, 2);
  const Rect front = ViewRect(cells[0]);
  // The base's outline is drawn over the variant.
  const Rect outline = DifferenceBox(sameSheet, alone, front);
  ASSERT_FALSE(outline.empty());
  EXPECT_EQ(PixelAt(sameSheet, outline.left(), Centre(outline).y), kBaseOutlineColour.rgb());

  // In the front view one cell of the grid spans 1/8 of the grid's width.
  const Rect changed = DifferenceBox(sameSheet, movedSheet, front);
  ASSERT_FALSE(changed.empty());
  const int cellPixels = outline.width / 8 + 1;
  EXPECT_LE(std::abs(Centre(changed).x - Centre(outline).x), cellPixels);
  EXPECT_LE(std::abs(Centre(changed).y - Centre(outline).y), cellPixels);
  EXPECT_LE(changed.width, 2 * cellPixels + 2);
  EXPECT_LE(changed.height, 2 * cellPixels + 2);
  // Nothing changes outside the views' pictures: titles name the same variant.
  const Rect title{0, 0, sameSheet.width, kTitleHeight};
  EXPECT_TRUE(DifferenceBox(sameSheet, movedSheet, title).empty());
}

TEST(SrfSheet, BlendingGoesFromTheBaseToTheVariant) {
  const PreviewMesh base = Cube(50);
  PreviewVariant variant{std::string("wide"), base.positions};
  for (Vector3& p : variant.positions) p.x *= 1.5f;
  SheetOptions options;
  PreviewVariant atBase = variant;
  atBase.blend = 0;
  const PreviewMesh wide = Blended(base, variant.positions, 1);
  PreviewVariant wideItself{std::string("wide"), wide.positions};
  // At 0 the base's shape fills its own outline; at 1 the variant's shape.
  const Image zero = DrawSrfSheet(base, &atBase, options);
  const Image one = DrawSrfSheet(base, &variant, options);
  const Image empty = DrawSrfSheet(PointsOnly(base), &variant, options);
  const Rect front = ViewRect(CellRects(SizeOf(zero), 2, 2)[0]);
  const Rect zeroBox = DifferenceBox(zero, empty, front), oneBox = DifferenceBox(one, empty, front);
  EXPECT_NEAR(oneBox.width, 1.5 * zeroBox.width, 3);
  EXPECT_EQ(oneBox.height, zeroBox.height);
}

TEST(SrfSheet, ZoomAndTurnChangeOnlyTheirViews) {
  const PreviewMesh cube = Cube(50);
  SheetOptions options;
  SheetOptions turned = options;
  turned.yaw += 40;
  const Image a = DrawSrfSheet(cube, nullptr, options), b = DrawSrfSheet(cube, nullptr, turned);
  const std::vector<Rect> cells = CellRects(SizeOf(a), 2, 2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(DifferenceBox(a, b, cells[static_cast<std::size_t>(i)]).empty());
  EXPECT_FALSE(DifferenceBox(a, b, cells[3]).empty());

  SheetOptions zoomed = options;
  zoomed.zoom = 0.5f;
  const Image small = DrawSrfSheet(cube, nullptr, zoomed),
               smallEmpty = DrawSrfSheet(PointsOnly(cube), nullptr, zoomed);
  const Image empty = DrawSrfSheet(PointsOnly(cube), nullptr, options);
  const Rect front = ViewRect(cells[0]);
  EXPECT_NEAR(DifferenceBox(small, smallEmpty, front).width, 0.5 * DifferenceBox(a, empty, front).width, 2);
}

TEST(SrfSheet, TheSameInputGivesTheSamePicture) {
  SheetOptions options;
  options.title = "cube.SRF";
  PreviewVariant variant{std::string("v"), Cube(50).positions};
  const Image first = DrawSrfSheet(Cube(50), &variant, options);
  EXPECT_EQ(first, DrawSrfSheet(Cube(50), &variant, options));
}

TEST(SrfSheet, EmptyAndDegenerateMeshesGiveASheet) {
  SheetOptions options;
  options.size = {10, 10};  // grown to the smallest sheet
  const Image none = DrawSrfSheet(PreviewMesh{}, nullptr, options);
  EXPECT_GE(none.width, 64);
  PreviewMesh flat{{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {}, {{0, 1, 2}}};
  PreviewVariant shorter{std::string("short"), {{0, 0, 0}}};
  EXPECT_FALSE(DrawSrfSheet(flat, &shorter, SheetOptions{}).empty());
}

}  // namespace
}  // namespace brix::preview
