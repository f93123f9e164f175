#include "previews/bldg_sheet.h"

#include <gtest/gtest.h>


#include "previews/sheet_layout.h"
#include "previews/view.h"
#include "tests/previews/preview_meshes.h"

namespace brix::preview {
namespace {

using test::DifferenceBox;

// Two rooms side by side: region 1 from x 0 to 10, region 2 from x 10 to 20,
// each with a floor at height 0 (interior) and a back wall at z 10
// (exterior); a portal in region 1's back wall and an object in each room.
BldgFile TwoRooms() {
  BldgFile bldg;
  bldg.name = "rooms";
  bldg.vertices = {{0, 0, 0},   {10, 0, 0},  {10, 0, 10}, {0, 0, 10}, {20, 0, 0}, {20, 0, 10}, {0, 3, 10},
                   {10, 3, 10}, {20, 3, 10}, {4, 0, 10},  {6, 0, 10}, {6, 2, 10}, {4, 2, 10}};
  BldgRegion one{1, {}, {}, 0};
  one.sides.push_back({kBldgInterior, {0, 3, 2, 1}, "yplus", "I1floor", 0});
  one.sides.push_back({kBldgExterior, {3, 6, 7, 2}, "zminus", "E1back", 0});
  one.sides.push_back({kBldgPortal, {9, 12, 11, 10}, "", "", 0});
  one.objects.push_back({"lamp", {5, 0.5, 5}, 0});
  BldgRegion two{2, {}, {}, 0};
  two.sides.push_back({kBldgInterior, {1, 2, 5, 4}, "yplus", "I2floor", 0});
  two.sides.push_back({kBldgExterior, {2, 7, 8, 5}, "zminus", "E2back", 0});
  bldg.regions = {one, two};
  return bldg;
}

// The plan's pixel at a point of the building (x, z as the file gives them).
Point PlanPixel(const BldgFile& bldg, const Image& sheet, double x, double z) {
  // The plan is fitted as the sheet fits it: from the same bounds.
  Bounds bounds;
  for (const TextPoint& p : bldg.vertices) Include(bounds, Vector3{float(p.x), float(p.y), float(-p.z)});
  for (const BldgRegion& region : bldg.regions)
    for (const BldgObject& o : region.objects)
      Include(bounds, Vector3{float(o.position.x), float(o.position.y), float(-o.position.z)});
  const Rect place = ViewRect(CellRects(SizeOf(sheet), 2, 1)[0]);
  const FitArea area = FitAreaOf(place.size());
  View plan = TopView();
  Centre(plan, bounds, area.centreX, area.centreY);
  plan.scale = FittingScale(plan, bounds, area.width, area.height, kCellMargin);
  const ScreenPoint s = Project(plan, {float(x), 0, float(-z)});
  return {place.x + int(s.x), place.y + int(s.y)};
}

bool Bluish(std::uint32_t rgb) { return BlueOf(rgb) > RedOf(rgb) + 20; }
bool Orangeish(std::uint32_t rgb) { return RedOf(rgb) > BlueOf(rgb) + 40; }

std::uint32_t PixelAt(const Image& image, Point p) { return preview::PixelAt(image, p.x, p.y); }

TEST(BldgSheet, PlanShowsEachRegionInItsOwnColour) {
  const BldgFile bldg = TwoRooms();
  const Image sheet = DrawBldgSheet(bldg, SheetOptions{});
  ASSERT_EQ(SizeOf(sheet), kBldgSheetSize);
  ASSERT_TRUE(Bluish(RegionColour(0).rgb()));
  ASSERT_TRUE(Orangeish(RegionColour(1).rgb()));
  // Floors, away from the object markers.
  EXPECT_TRUE(Bluish(PixelAt(sheet, PlanPixel(bldg, sheet, 2, 2))));
  EXPECT_TRUE(Orangeish(PixelAt(sheet, PlanPixel(bldg, sheet, 18, 2))));
  // Outside the building: the cell's background.
  EXPECT_EQ(PixelAt(sheet, PlanPixel(bldg, sheet, 10, -2)), kCellBackground.rgb());
  // The front of the building is at the bottom of the plan, x to the right.
  EXPECT_LT(PlanPixel(bldg, sheet, 0, 0).x, PlanPixel(bldg, sheet, 20, 0).x);
  EXPECT_GT(PlanPixel(bldg, sheet, 0, 0).y, PlanPixel(bldg, sheet, 0, 10).y);
}

TEST(BldgSheet, PortalsAreOutlinedAndObjectsMarkedWhereTheyStand) {
  const BldgFile bldg = TwoRooms();
  const Image sheet = DrawBldgSheet(bldg, SheetOptions{});
  // In the plan the portal lies along the back wall from x 4 to 6.
  const Point portal = PlanPixel(bldg, sheet, 5, 10);
  bool found = false;
  for (int dy = -2; dy <= 2; ++dy) found |= PixelAt(sheet, Point{portal.x, portal.y + dy}) == kPortalColour.rgb();
  EXPECT_TRUE(found);

  // Another name changes only the pixels just right of the object's marker.
  BldgFile renamed = bldg;
  renamed.regions[0].objects[0].srfName = "vase_on_a_stand";
  const Image withVase = DrawBldgSheet(renamed, SheetOptions{});
  const Rect plan = ViewRect(CellRects(SizeOf(sheet), 2, 1)[0]);
  const Rect changed = DifferenceBox(sheet, withVase, plan);
  const Point lamp = PlanPixel(bldg, sheet, 5, 5);
  ASSERT_FALSE(changed.empty());
  EXPECT_GE(changed.left(), lamp.x);
  EXPECT_LE(changed.left(), lamp.x + 12);
  EXPECT_LE(std::abs(test::Centre(changed).y - lamp.y), 12);
}

TEST(BldgSheet, SidesNamingMissingCornersAreLeftOut) {
  BldgFile bldg = TwoRooms();
  BldgFile broken = bldg;
  broken.regions[0].sides.push_back({kBldgExterior, {0, 1, 99, -1}, "zminus", "E1bad", 0});
  broken.regions[0].sides.push_back({kBldgPortal, {0, 1, 2, 1000}, "", "", 0});
  const Rect views{0, kTitleHeight, kBldgSheetSize.width, kBldgSheetSize.height - kTitleHeight};
  const Image a = DrawBldgSheet(bldg, SheetOptions{});
  const Image b = DrawBldgSheet(broken, SheetOptions{});
  EXPECT_TRUE(DifferenceBox(a, b, views).empty());
  // An empty building still gives its sheet, at the size asked for.
  SheetOptions small;
  small.size = {300, 200};
  EXPECT_EQ(SizeOf(DrawBldgSheet(BldgFile{}, small)), (Size{300, 200}));
}

}  // namespace
}  // namespace brix::preview
