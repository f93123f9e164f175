/*
 * Draws a building in two views, each a depth-tested picture of its sides with line work laid over
 * it. DrawBldgSheet first converts vertices and object positions to the drawn frame, so that
 * bounds, meshes and overlay share the same points. For each view DrawSides fills a canvas, the
 * picture is placed in its cell, and DrawOverlay projects the points again with the same view,
 * shifted into that cell. The legend goes over the plan last. Every use of a side's corners passes
 * through CornersOf, so a side with a bad index drops out of fills, edges and outlines alike.
 */
#include "previews/bldg_sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "previews/depth_canvas.h"
#include "previews/shapes.h"
#include "previews/sheet_layout.h"
#include "previews/text.h"

namespace brix::preview {
namespace {

// A building file's points are (x, y, z) with z running against the
// engine's: drawn in the engine's frame, the plan looks as in the modeller.
Vector3 Drawn(const TextPoint& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(-p.z)};
}

// The file's axes as seen in the drawn frame: z is negated to match Drawn, and the two must change
// together.
const AxesFrame kBldgAxes{{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}};

struct Corners {
  Vector3 points[4];
};

// Looks up the four corners of a side. On a negative or too large index it returns false and may
// leave corners partly filled, so callers use them only after true.
bool CornersOf(const BldgSide& side, const std::vector<Vector3>& vertices, Corners& corners) {
  for (int k = 0; k < 4; ++k) {
    const std::int32_t index = side.corners[static_cast<std::size_t>(k)];
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) return false;
    corners.points[k] = vertices[static_cast<std::size_t>(index)];
  }
  return true;
}

// The sides of one region of one kind as a mesh: each quad with its own
// four vertices and its normal, in two triangles.
PreviewMesh SidesMesh(const BldgRegion& region, std::int32_t kind, const std::vector<Vector3>& vertices) {
  PreviewMesh mesh;
  for (const BldgSide& side : region.sides) {
    Corners corners;
    if (side.kind != kind || !CornersOf(side, vertices, corners)) continue;
    // One normal from the first three corners serves the whole quad, which gives it flat shading.
    const Vector3 normal = TriangleNormal(corners.points[0], corners.points[1], corners.points[2]);
    // Vertices are not shared between quads, as each needs its own normal. The second quad starts
    // at base 4 and gives the triangles 4, 5, 6 and 4, 6, 7, which meet along the diagonal from
    // its first to its third corner.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const Vector3& p : corners.points) {
      mesh.positions.push_back(p);
      mesh.normals.push_back(normal);
    }
    mesh.triangles.push_back({base, base + 1, base + 2});
    mesh.triangles.push_back({base, base + 2, base + 3});
  }
  return mesh;
}

Colour Lighter(Colour colour) {
  // Two thirds of the way to white, channel by channel: 78 becomes (78 + 510) / 3 = 196. The
  // result stays within 0 to 255 when the input does.
  return {(colour.red + 2 * 255) / 3, (colour.green + 2 * 255) / 3, (colour.blue + 2 * 255) / 3};
}

// Fills, edges and nothing else of the regions' sides, hidden by depth.
void DrawSides(DepthCanvas& canvas, const View& view, const BldgFile& bldg, const std::vector<Vector3>& vertices) {
  for (std::size_t r = 0; r < bldg.regions.size(); ++r) {
    const BldgRegion& region = bldg.regions[r];
    const Colour colour = RegionColour(r);
    DrawMesh(canvas, view, SidesMesh(region, kBldgExterior, vertices), colour, Sides::Both);
    DrawMesh(canvas, view, SidesMesh(region, kBldgInterior, vertices), Lighter(colour), Sides::Both);
    // Edges follow the fills of their own region but still go through the depth test, so a nearer
    // side of this or a later region hides them.
    for (const BldgSide& side : region.sides) {
      Corners corners;
      if (side.kind == kBldgPortal || !CornersOf(side, vertices, corners)) continue;
      // The modulo closes the loop: the last edge runs from corner 3 back to corner 0.
      for (int k = 0; k < 4; ++k)
        DrawLine(canvas, view, corners.points[k], corners.points[(k + 1) % 4], Darker(colour, 170));
    }
  }
}

struct Marker {
  Vector3 at;
  std::string name;
  Colour colour;
};

// Building-wide objects come first, in ink, then each region's own in a darker shade of the
// region's colour. Positions are already converted with Drawn, so the caller can add them to the
// bounds and project them as they are.
std::vector<Marker> ObjectMarkers(const BldgFile& bldg) {
  std::vector<Marker> markers;
  for (const BldgObject& object : bldg.objects)
    markers.push_back({Drawn(object.position), LabelString(object.srfName), kInk});
  for (std::size_t r = 0; r < bldg.regions.size(); ++r)
    for (const BldgObject& object : bldg.regions[r].objects)
      markers.push_back({Drawn(object.position), LabelString(object.srfName), Darker(RegionColour(r), 160)});
  return markers;
}

// Over a placed view: in the plan the outlines of the sides (walls are
// seen edge on there), then portals, object origins and their names.
void DrawOverlay(Image& sheet, const Rect& place, const View& view, bool plan, const BldgFile& bldg,
                 const std::vector<Vector3>& vertices, const std::vector<Marker>& markers) {
  // Project answers in pixels of the view, while the strokes go straight onto the sheet, so the
  // corner of the view's rectangle is added.
  const auto at = [&view, &place](const Vector3& p) {
    const ScreenPoint s = Project(view, p);
    return PointF{s.x + float(place.x), s.y + float(place.y)};
  };
  const auto outline = [&](const Corners& corners, float width, Colour colour) {
    const PointF points[4] = {at(corners.points[0]), at(corners.points[1]), at(corners.points[2]),
                              at(corners.points[3])};
    StrokePolygon(sheet, place, points, 4, width, colour);
  };
  // The plan flag sits in the loop condition, so the three-quarter view skips these outlines
  // altogether.
  for (std::size_t r = 0; plan && r < bldg.regions.size(); ++r)
    for (const BldgSide& side : bldg.regions[r].sides) {
      Corners corners;
      if (side.kind == kBldgPortal || !CornersOf(side, vertices, corners)) continue;
      const bool exterior = side.kind == kBldgExterior;
      outline(corners, exterior ? 4.0f : 1.5f, exterior ? RegionColour(r) : Darker(RegionColour(r), 130));
    }
  // A second pass over all regions, so that no side's outline covers a portal. Nothing here is
  // depth-tested: portals and markers show even behind walls.
  for (const BldgRegion& region : bldg.regions)
    for (const BldgSide& side : region.sides) {
      Corners corners;
      if (side.kind != kBldgPortal || !CornersOf(side, vertices, corners)) continue;
      outline(corners, 2.5f, kPortalColour);
    }
  for (const Marker& marker : markers) {
    const PointF p = at(marker.at);
    // A position that does not project to finite numbers gets neither cross nor label.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    StrokeLine(sheet, place, {p.x - 5, p.y}, {p.x + 5, p.y}, 2, marker.colour);
    StrokeLine(sheet, place, {p.x, p.y - 5}, {p.x, p.y + 5}, 2, marker.colour);
    StrokeCircle(sheet, place, p, 3, 2, marker.colour);
    DrawLabel(sheet, place, {p.x + 7, p.y - 5}, marker.name, marker.colour);
  }
}

// Swatches of the first regions in the lower right corner of the plan.
void DrawLegend(Image& sheet, const Rect& place, const BldgFile& bldg) {
  constexpr std::size_t kMaxRows = 8;
  constexpr int kRow = 16;
  const auto text = [&](int x, int y, const std::string& line) {
    DrawText(sheet, place, {float(x), float(y)}, line, kInk);
  };
  const auto fill = [&](const Rect& swatch, Colour colour) { FillRect(sheet, Intersected(swatch, place), colour); };
  // One row for each region up to eight, one for the "and N more" line if there are others, and
  // one for the portal. Ten regions need 8 + 1 + 1 = 10 rows. This must agree with the rows drawn
  // below, since the legend is placed upwards from the bottom edge by this count.
  const std::size_t rows = std::min(bldg.regions.size(), kMaxRows) + (bldg.regions.size() > kMaxRows ? 1 : 0) + 1;
  int y = place.bottom() - static_cast<int>(rows) * kRow - 4;
  const int x = place.right() - 150;
  for (std::size_t r = 0; r < bldg.regions.size() && r < kMaxRows; ++r, y += kRow) {
    fill({x, y + 3, 18, 10}, RegionColour(r));
    // The right half is painted over in the interior colour, so one swatch shows both shades of
    // the region.
    fill({x + 9, y + 3, 9, 10}, Lighter(RegionColour(r)));
    text(x + 24, y + 12, "region " + std::to_string(bldg.regions[r].number));
  }
  if (bldg.regions.size() > kMaxRows) {
    text(x + 24, y + 12, "and " + std::to_string(bldg.regions.size() - kMaxRows) + " more");
    y += kRow;
  }
  // By now y has moved past every row drawn above, so the portal takes the last one.
  const PointF swatch[4] = {{float(x), float(y + 3)}, {float(x + 18), float(y + 3)}, {float(x + 18), float(y + 13)},
                            {float(x), float(y + 13)}};
  StrokePolygon(sheet, place, swatch, 4, 2.5f, kPortalColour);
  text(x + 24, y + 12, "portal");
}

std::string Subtitle(const BldgFile& bldg) {
  std::size_t sides = 0, portals = 0, objects = bldg.objects.size();
  for (const BldgRegion& region : bldg.regions) {
    // Every kind other than a portal counts as a side. Sides with bad corner indices are counted
    // too, though they are not drawn.
    for (const BldgSide& side : region.sides) (side.kind == kBldgPortal ? portals : sides) += 1;
    objects += region.objects.size();
  }
  std::string text = "BUILDING " + LabelString(bldg.name);
  if (bldg.hasSoul) text += ", SOUL " + LabelString(bldg.soulClass);
  text += "  |  " + std::to_string(bldg.vertices.size()) + " vertices, " + std::to_string(bldg.regions.size()) +
          " regions, " + std::to_string(sides) + " sides, " + std::to_string(portals) + " portals, " +
          std::to_string(objects) + " objects";
  return text;
}

}  // namespace

Colour RegionColour(std::size_t index) {
  static constexpr Colour palette[] = {{78, 121, 167}, {242, 142, 43},  {89, 161, 79},  {225, 87, 89},   {118, 183, 178},
                                   {237, 201, 72}, {176, 122, 161}, {156, 117, 95}, {186, 176, 172}, {255, 157, 167}};
  // The ten colours repeat: region 10 looks like region 0.
  return palette[index % (sizeof(palette) / sizeof(palette[0]))];
}

Image DrawBldgSheet(const BldgFile& bldg, const SheetOptions& options) {
  std::vector<Vector3> vertices;
  vertices.reserve(bldg.vertices.size());
  for (const TextPoint& p : bldg.vertices) vertices.push_back(Drawn(p));
  const std::vector<Marker> markers = ObjectMarkers(bldg);
  Bounds bounds;
  Include(bounds, vertices);
  // Object origins widen the bounds, so objects standing outside the walls are still taken into
  // account when the views are fitted.
  for (const Marker& marker : markers) Include(bounds, marker.at);

  Image sheet = StartSheet(options.size.empty() ? kBldgSheetSize : options.size, options.title, Subtitle(bldg));
  const std::vector<Rect> cells = CellRects(SizeOf(sheet), 2, 1);
  const Size place = ViewRect(cells[0]).size();
  const FitArea area = FitAreaOf(place);
  // Bounds the caller's factor, so that a zero, negative or huge zoom cannot collapse or blow up
  // the scale computed from it.
  const float zoom = std::clamp(options.zoom, 0.05f, 50.0f);

  View plan = TopView();
  Centre(plan, bounds, area.centreX, area.centreY);
  plan.scale = zoom * FittingScale(plan, bounds, area.width, area.height, kCellMargin);
  View turned = OrbitView(options.yaw, options.pitch);
  Centre(turned, bounds, area.centreX, area.centreY);
  turned.scale = zoom * TurningScale(bounds, area.width, area.height, kCellMargin);

  const struct {
    const char* caption;
    const View& view;
  } views[2] = {{"plan (from +y)", plan}, {"three-quarter", turned}};
  // Within a view the order matters: the canvas picture is placed on the sheet first and the
  // overlay is stroked over it. The plan has index 0, which is what turns on the side outlines.
  for (std::size_t i = 0; i < 2; ++i) {
    DepthCanvas canvas(place, kCellBackground);
    DrawSides(canvas, views[i].view, bldg, vertices);
    PlaceView(sheet, cells[i], views[i].caption, canvas.image(), views[i].view, kBldgAxes);
    DrawOverlay(sheet, ViewRect(cells[i]), views[i].view, i == 0, bldg, vertices, markers);
  }
  DrawLegend(sheet, ViewRect(cells[0]), bldg);
  return sheet;
}

}  // namespace brix::preview
