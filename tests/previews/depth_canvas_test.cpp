#include "previews/depth_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/previews/preview_meshes.h"

namespace brix::preview {
namespace {

using test::Cube;
using test::Grid;
using test::Luma;
using test::MeanLumaOver;

constexpr Colour kBackground{255, 255, 255};
constexpr Colour kClay{200, 190, 170};

// A view of the engine's frame with 50 pixels per unit, the origin at the
// centre of a 200 x 200 picture.
View Fixed(View view) {
  view.scale = 50;
  view.pixelX = 100;
  view.pixelY = 100;
  return view;
}

TEST(DepthCanvas, CubeSeenFromTheFrontCoversItsSquare) {
  for (const View& view : {Fixed(FrontView()), Fixed(SideView()), Fixed(TopView())}) {
    DepthCanvas canvas(Size{200, 200}, kBackground);
    DrawMesh(canvas, view, Cube(1), kClay);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const bool inside = x >= 50 && x < 150 && y >= 50 && y < 150;
        ASSERT_EQ(canvas.Covered(x, y), inside) << "pixel " << x << "," << y;
        ASSERT_EQ(PixelAt(canvas.image(), x, y) != kBackground.rgb(), inside) << "pixel " << x << "," << y;
      }
  }
}

TEST(DepthCanvas, FixedViewsLookAlongTheirAxes) {
  // A point on +x, +y and +z lands right, up and (for the top view) down.
  struct Case {
    View view;
    Vector3 point;
    float x, y, depth;
  };
  const Case cases[] = {
      {Fixed(FrontView()), {1, 0, 0}, 150, 100, 0},   {Fixed(FrontView()), {0, 1, 0}, 100, 50, 0},
      {Fixed(FrontView()), {0, 0, 1}, 100, 100, -50}, {Fixed(SideView()), {0, 0, 1}, 50, 100, 0},
      {Fixed(SideView()), {1, 0, 0}, 100, 100, -50},  {Fixed(TopView()), {0, 0, 1}, 100, 150, 0},
      {Fixed(TopView()), {0, 1, 0}, 100, 100, -50},
  };
  for (const Case& c : cases) {
    const ScreenPoint p = Project(c.view, c.point);
    EXPECT_FLOAT_EQ(p.x, c.x);
    EXPECT_FLOAT_EQ(p.y, c.y);
    EXPECT_FLOAT_EQ(p.depth, c.depth);
  }
  const View turned = OrbitView(90, 0);
  const Vector3 toward = turned.toward;
  EXPECT_NEAR(toward.x, 1, 1e-6);
  EXPECT_NEAR(toward.z, 0, 1e-6);
}

TEST(DepthCanvas, TriangleFacingTheLightIsBrighterThanOneFacingAway) {
  PreviewMesh facing{{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {{0, 1, 2}}};
  PreviewMesh away = facing;
  away.normals.assign(3, {0, 0, -1});
  DepthCanvas lit(Size{200, 200}, kBackground), unlit(Size{200, 200}, kBackground);
  DrawMesh(lit, Fixed(FrontView()), facing, kClay);
  DrawMesh(unlit, Fixed(FrontView()), away, kClay);
  const int bright = Luma(PixelAt(lit.image(), 100, 100)), dark = Luma(PixelAt(unlit.image(), 100, 100));
  EXPECT_GT(bright, dark + 100);
  // Lit on both sides, the triangle seen from behind is as bright as seen from the front.
  DepthCanvas front(Size{200, 200}, kBackground), back(Size{200, 200}, kBackground);
  DrawMesh(front, Fixed(FrontView()), facing, kClay, Sides::Both);
  DrawMesh(back, Fixed(FrontView()), away, kClay, Sides::Both);
  EXPECT_EQ(PixelAt(front.image(), 100, 100), PixelAt(back.image(), 100, 100));
  EXPECT_GT(Luma(PixelAt(back.image(), 100, 100)), dark + 100);
}

TEST(DepthCanvas, ReversedNormalsAreVisiblyDarker) {
  const View view = [] {
    View v = OrbitView(kThreeQuarterYaw, kThreeQuarterPitch);
    v.scale = 50;
    v.pixelX = v.pixelY = 100;
    return v;
  }();
  DepthCanvas outward(Size{200, 200}, kBackground), inward(Size{200, 200}, kBackground);
  DrawMesh(outward, view, Cube(1), kClay);
  DrawMesh(inward, view, Cube(1, true), kClay);
  const double out = MeanLumaOver(outward.image(), kBackground), in = MeanLumaOver(inward.image(), kBackground);
  EXPECT_GT(out, 2.5 * in) << out << " against " << in;
}

TEST(DepthCanvas, VariantMovingOneVertexChangesOnlyPixelsNearIt) {
  // 8 x 8 cells of 0.25 units: 12.5 pixels a cell. Vertex (4, 4) sits at the
  // origin, the picture's centre; it moves a quarter cell right and up.
  const PreviewMesh base = Grid(8, 0.25f);
  PreviewMesh variant = base;
  variant.positions[4 * 9 + 4] = {0.0625f, 0.0625f, 0};
  variant.normals[4 * 9 + 4] = {0.3f, 0, 0.95f};
  DepthCanvas before(Size{200, 200}, kBackground), after(Size{200, 200}, kBackground);
  DrawMesh(before, Fixed(FrontView()), base, kClay);
  DrawMesh(after, Fixed(FrontView()), variant, kClay);
  int changed = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      if (PixelAt(before.image(), x, y) == PixelAt(after.image(), x, y)) continue;
      ++changed;
      // Only the triangles around the vertex: within one cell of it.
      EXPECT_LE(std::abs(x + 0.5 - 100), 12.5) << "pixel " << x << "," << y;
      EXPECT_LE(std::abs(y + 0.5 - 100), 12.5) << "pixel " << x << "," << y;
    }
  EXPECT_GT(changed, 20);
}

TEST(DepthCanvas, NearerSurfaceWinsWhateverTheOrder) {
  PreviewMesh nearQuad = Grid(1, 2), farQuad = Grid(1, 2);
  for (Vector3& p : nearQuad.positions) p.z = 0.5f;
  for (Vector3& p : farQuad.positions) p.z = -0.5f;
  DepthCanvas a(Size{200, 200}, kBackground), b(Size{200, 200}, kBackground);
  DrawMesh(a, Fixed(FrontView()), nearQuad, Colour{255, 0, 0});
  DrawMesh(a, Fixed(FrontView()), farQuad, Colour{0, 0, 255});
  DrawMesh(b, Fixed(FrontView()), farQuad, Colour{0, 0, 255});
  DrawMesh(b, Fixed(FrontView()), nearQuad, Colour{255, 0, 0});
  EXPECT_EQ(a.image(), b.image());
  EXPECT_GT(RedOf(PixelAt(a.image(), 100, 100)), 0);
  EXPECT_EQ(BlueOf(PixelAt(a.image(), 100, 100)), 0);
}

TEST(DepthCanvas, LinesHideBehindSurfacesAndOutlinesFollowTheEdge) {
  DepthCanvas canvas(Size{200, 200}, kBackground);
  DrawMesh(canvas, Fixed(FrontView()), Cube(1), kClay);
  // A line behind the cube shows only outside it; one over everything shows throughout.
  DrawLine(canvas, Fixed(FrontView()), {-1.8f, 0.2f, -2}, {1.8f, 0.2f, -2}, Colour{0, 0, 255});
  DrawLine(canvas, Fixed(FrontView()), {-1.8f, -0.2f, -2}, {1.8f, -0.2f, -2}, Colour{255, 0, 0}, true);
  EXPECT_EQ(PixelAt(canvas.image(), 20, 90), (Colour{0, 0, 255}).rgb());
  EXPECT_NE(PixelAt(canvas.image(), 100, 90), (Colour{0, 0, 255}).rgb());
  EXPECT_EQ(PixelAt(canvas.image(), 100, 110), (Colour{255, 0, 0}).rgb());

  Image outline = MakeImage({200, 200}, kBackground);
  DepthCanvas cube(Size{200, 200}, kBackground);
  DrawMesh(cube, Fixed(FrontView()), Cube(1), kClay);
  DrawOutline(outline, cube, Colour{0, 0, 0});
  EXPECT_EQ(PixelAt(outline, 50, 100), (Colour{0, 0, 0}).rgb());
  EXPECT_EQ(PixelAt(outline, 149, 60), (Colour{0, 0, 0}).rgb());
  EXPECT_EQ(PixelAt(outline, 100, 100), kBackground.rgb());
  EXPECT_EQ(PixelAt(outline, 49, 100), kBackground.rgb());
}

TEST(DepthCanvas, BadTrianglesAreLeftOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // One good triangle among ones with an index past the positions or a
  // point that is no number: the picture is the good triangle's alone.
  const PreviewMesh good{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {{0, 1, 2}}};
  const PreviewMesh mixed{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {nan, 0, 0}, {inf, 1, 0}},
                          {},
                          {{0, 1, 7}, {0, 1, 3}, {0, 1, 2}, {0, 1, 4}, {4, 4, 4}, {3, 3, 3}}};
  DepthCanvas expected(Size{200, 200}, kBackground), canvas(Size{200, 200}, kBackground);
  DrawMesh(expected, Fixed(FrontView()), good, kClay);
  DrawMesh(canvas, Fixed(FrontView()), mixed, kClay);
  ASSERT_TRUE(expected.Covered(110, 90));
  EXPECT_EQ(canvas.image(), expected.image());
  // Nor is a line drawn that has such a point.
  DrawLine(canvas, Fixed(FrontView()), {nan, 0, 0}, {1, 1, 1}, Colour{0, 0, 0});
  DrawLine(canvas, Fixed(FrontView()), {0, 0, 0}, {inf, 1, 1}, Colour{0, 0, 0});
  EXPECT_EQ(canvas.image(), expected.image());
}

TEST(DepthCanvas, HugeTrianglesAndLinesAreClippedToThePicture) {
  // A triangle reaching far past the picture covers the part of it that it
  // holds: the wedge from its edge at x = 100 (y 50 to 150) to the right.
  const PreviewMesh huge{{{0, 1, 0}, {0, -1, 0}, {1e4f, 0, 0}}, {}, {{0, 1, 2}}};
  DepthCanvas canvas(Size{200, 200}, kBackground);
  DrawMesh(canvas, Fixed(FrontView()), huge, kClay);
  for (const Point inside : {Point{101, 100}, Point{160, 100}, Point{199, 55}, Point{199, 145}})
    EXPECT_TRUE(canvas.Covered(inside.x, inside.y)) << inside.x << "," << inside.y;
  for (const Point outside : {Point{98, 100}, Point{160, 45}, Point{160, 155}, Point{0, 0}})
    EXPECT_FALSE(canvas.Covered(outside.x, outside.y)) << outside.x << "," << outside.y;

  // A line from far left to far right crosses the whole picture.
  DepthCanvas lines(Size{200, 200}, kBackground);
  DrawLine(lines, Fixed(FrontView()), {-1e4f, -1, 0}, {1e4f, -1, 0}, Colour{0, 0, 0});
  for (int x = 0; x < 200; ++x) ASSERT_EQ(PixelAt(lines.image(), x, 150), (Colour{0, 0, 0}).rgb()) << "pixel " << x;
  EXPECT_EQ(PixelAt(lines.image(), 100, 149), kBackground.rgb());

  // Past what a float places to the pixel the picture is not exact, but the
  // drawing ends and writes inside the picture only (the sanitizer build
  // checks each conversion to a pixel).
  DepthCanvas hostile(Size{64, 64}, kBackground);
  DrawMesh(hostile, Fixed(FrontView()), PreviewMesh{{{1, 0, 0}, {0, 1, 0}, {1e30f, -1e30f, 0}}, {}, {{0, 1, 2}}},
           kClay);
  DrawLine(hostile, Fixed(FrontView()), {-1e30f, 0, 0}, {1e30f, 0, 0}, Colour{0, 0, 0});
  EXPECT_EQ(SizeOf(hostile.image()), (Size{64, 64}));
}

}  // namespace
}  // namespace brix::preview
