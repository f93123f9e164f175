#include "previews/srf_sheet.h"

#include <gtest/gtest.h>

#include <QRect>
#include <cstdlib>

#include "previews/sheet_layout.h"
#include "tests/previews/preview_meshes.h"

namespace brix::preview {
namespace {

using test::Cube;
using test::DifferenceBox;
using test::Grid;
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
  options.title = QStringLiteral("cube.SRF");
  const QImage sheet = DrawSrfSheet(cube, nullptr, options);
  const QImage empty = DrawSrfSheet(PointsOnly(cube), nullptr, options);
  ASSERT_EQ(sheet.size(), QSize(800, 800));
  const std::vector<QRect> cells = CellRects(sheet.size(), 2, 2);
  for (int i = 0; i < 4; ++i) {
    const QRect place = ViewRect(cells[static_cast<std::size_t>(i)]);
    const QRect box = DifferenceBox(sheet, empty, place);
    ASSERT_FALSE(box.isEmpty()) << "view " << i;
    // Nothing clipped: the mesh keeps clear of the view's edges.
    EXPECT_TRUE(place.adjusted(8, 8, -8, -8).contains(box)) << "view " << i;
    EXPECT_LE(std::abs(box.center().x() - place.center().x()), 2) << "view " << i;
    // Vertically in the part above the band of the corner's axes.
    const FitArea area = FitAreaOf(place.size());
    EXPECT_LE(std::abs(box.center().y() - (place.top() + area.centreY)), 2) << "view " << i;
    EXPECT_LT(box.bottom(), place.top() + area.height) << "view " << i;
  }
  // The fixed views show the cube as squares of one size.
  const QRect front = DifferenceBox(sheet, empty, ViewRect(cells[0]));
  const QRect top = DifferenceBox(sheet, empty, ViewRect(cells[2]));
  EXPECT_LE(std::abs(front.width() - front.height()), 1);
  EXPECT_LE(std::abs(front.width() - top.width()), 1);
}

TEST(SrfSheet, AnInsideOutMeshIsDarkerInEveryView) {
  SheetOptions options;
  const QImage outward = DrawSrfSheet(Cube(50), nullptr, options);
  const QImage inward = DrawSrfSheet(Cube(50, true), nullptr, options);
  const QImage empty = DrawSrfSheet(PointsOnly(Cube(50)), nullptr, options);
  for (const QRect& cell : CellRects(outward.size(), 2, 2)) {
    const QRect place = ViewRect(cell);
    double out = 0, in = 0;
    long count = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
      for (int x = place.left(); x <= place.right(); ++x) {
        if (outward.pixel(x, y) == empty.pixel(x, y)) continue;
        out += Luma(outward.pixel(x, y));
        in += Luma(inward.pixel(x, y));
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
  PreviewVariant same{QStringLiteral("same"), base.positions};
  PreviewVariant moved = same;
  moved.positions[4 * 9 + 4] = {2, 2, 0};
  SheetOptions options;
  const QImage sameSheet = DrawSrfSheet(base, &same, options);
  const QImage movedSheet = DrawSrfSheet(base, &moved, options);
  const QImage alone = DrawSrfSheet(base, nullptr, options);

  const std::vector<QRect> cells = CellRects(sameSheet.size(), 2, 2);
  const QRect front = ViewRect(cells[0]);
  // The base's outline is drawn over the variant.
  const QRect outline = DifferenceBox(sameSheet, alone, front);
  ASSERT_FALSE(outline.isEmpty());
  EXPECT_EQ(sameSheet.pixel(outline.left(), outline.center().y()), kBaseOutlineColour.rgb());

  // In the front view one cell of the grid spans 1/8 of the grid's width.
  const QRect changed = DifferenceBox(sameSheet, movedSheet, front);
  ASSERT_FALSE(changed.isEmpty());
  const int cellPixels = outline.width() / 8 + 1;
  EXPECT_LE(std::abs(changed.center().x() - outline.center().x()), cellPixels);
  EXPECT_LE(std::abs(changed.center().y() - outline.center().y()), cellPixels);
  EXPECT_LE(changed.width(), 2 * cellPixels + 2);
  EXPECT_LE(changed.height(), 2 * cellPixels + 2);
  // Nothing changes outside the views' pictures: titles name the same variant.
  const QRect title(0, 0, sameSheet.width(), kTitleHeight);
  EXPECT_TRUE(DifferenceBox(sameSheet, movedSheet, title).isEmpty());
}

TEST(SrfSheet, BlendingGoesFromTheBaseToTheVariant) {
  const PreviewMesh base = Cube(50);
  PreviewVariant variant{QStringLiteral("wide"), base.positions};
  for (Vector3& p : variant.positions) p.x *= 1.5f;
  SheetOptions options;
  PreviewVariant atBase = variant;
  atBase.blend = 0;
  const PreviewMesh wide = Blended(base, variant.positions, 1);
  PreviewVariant wideItself{QStringLiteral("wide"), wide.positions};
  // At 0 the base's shape fills its own outline; at 1 the variant's shape.
  const QImage zero = DrawSrfSheet(base, &atBase, options);
  const QImage one = DrawSrfSheet(base, &variant, options);
  const QImage empty = DrawSrfSheet(PointsOnly(base), &variant, options);
  const QRect front = ViewRect(CellRects(zero.size(), 2, 2)[0]);
  const QRect zeroBox = DifferenceBox(zero, empty, front), oneBox = DifferenceBox(one, empty, front);
  EXPECT_NEAR(oneBox.width(), 1.5 * zeroBox.width(), 3);
  EXPECT_EQ(oneBox.height(), zeroBox.height());
}

TEST(SrfSheet, ZoomAndTurnChangeOnlyTheirViews) {
  const PreviewMesh cube = Cube(50);
  SheetOptions options;
  SheetOptions turned = options;
  turned.yaw += 40;
  const QImage a = DrawSrfSheet(cube, nullptr, options), b = DrawSrfSheet(cube, nullptr, turned);
  const std::vector<QRect> cells = CellRects(a.size(), 2, 2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(DifferenceBox(a, b, cells[static_cast<std::size_t>(i)]).isEmpty());
  EXPECT_FALSE(DifferenceBox(a, b, cells[3]).isEmpty());

  SheetOptions zoomed = options;
  zoomed.zoom = 0.5f;
  const QImage small = DrawSrfSheet(cube, nullptr, zoomed),
               smallEmpty = DrawSrfSheet(PointsOnly(cube), nullptr, zoomed);
  const QImage empty = DrawSrfSheet(PointsOnly(cube), nullptr, options);
  const QRect front = ViewRect(cells[0]);
  EXPECT_NEAR(DifferenceBox(small, smallEmpty, front).width(), 0.5 * DifferenceBox(a, empty, front).width(), 2);
}

TEST(SrfSheet, TheSameInputGivesTheSamePicture) {
  SheetOptions options;
  options.title = QStringLiteral("cube.SRF");
  PreviewVariant variant{QStringLiteral("v"), Cube(50).positions};
  const QImage first = DrawSrfSheet(Cube(50), &variant, options);
  EXPECT_EQ(first, DrawSrfSheet(Cube(50), &variant, options));
}

TEST(SrfSheet, EmptyAndDegenerateMeshesGiveASheet) {
  SheetOptions options;
  options.size = QSize(10, 10);  // grown to the smallest sheet
  const QImage none = DrawSrfSheet(PreviewMesh{}, nullptr, options);
  EXPECT_GE(none.width(), 64);
  PreviewMesh flat{{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {}, {{0, 1, 2}}};
  PreviewVariant shorter{QStringLiteral("short"), {{0, 0, 0}}};
  EXPECT_FALSE(DrawSrfSheet(flat, &shorter, SheetOptions{}).isNull());
}

}  // namespace
}  // namespace brix::preview
