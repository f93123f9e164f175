/*
 * Draws a surface, and a variant blended into it, in four views on one sheet. DrawSrfSheet finds
 * the bounds, takes cells from the sheet layout, lets SurfaceViews set each view's centre and
 * scale, and then draws each view into a depth canvas of its own before PlaceView copies it to the
 * sheet.
 */
#include "previews/srf_sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "previews/depth_canvas.h"
#include "previews/sheet_layout.h"

namespace brix::preview {
namespace {

// Half the box's diagonal: the axes reach a little beyond the mesh.
float AxisLength(const Bounds& bounds) {
  if (bounds.empty) return 1;
  const Vector3 d = VecSub(bounds.max, bounds.min);
  // The axes start at the origin, not in the box, so a mesh far from it needs more than the
  // diagonal: for a box from 10 to 12 on each axis 0.6 * 3.46 is 2.1, and 1.15 * 12 = 13.8 wins.
  const float reach = std::max({std::abs(bounds.min.x), std::abs(bounds.max.x), std::abs(bounds.min.y),
                                std::abs(bounds.max.y), std::abs(bounds.min.z), std::abs(bounds.max.z)});
  const float length = std::max(0.6f * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1.15f * reach);
  return std::isfinite(length) && length > 0 ? length : 1;
}

std::string Subtitle(const PreviewMesh& base, const PreviewVariant* variant) {
  std::string text =
      std::to_string(base.positions.size()) + " vertices, " + std::to_string(base.triangles.size()) + " triangles";
  if (variant) {
    text += "  |  variant \"" + variant->name + "\"";
    if (variant->blend != 1) text += " at " + std::to_string(std::lround(variant->blend * 100)) + "%";
    text += " over the base's outline";
  }
  return text;
}

}  // namespace

std::array<ViewCell, 4> SurfaceViews(const Bounds& bounds, Size place, const SheetOptions& options) {
  const FitArea area = FitAreaOf(place);
  std::array<ViewCell, 4> views = {{{"front (from +z)", FrontView()},
                                    {"side (from +x)", SideView()},
                                    {"top (from +y)", TopView()},
                                    {"three-quarter", OrbitView(options.yaw, options.pitch)}}};
  float fixedScale = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i)
    fixedScale = std::min(fixedScale, FittingScale(views[i].view, bounds, area.width, area.height, kCellMargin));
  // options.zoom need not come from ZoomByWheel, so it is bounded here as well, which keeps the
  // scale above zero.
  const float zoom = std::clamp(options.zoom, 0.05f, 50.0f);
  for (int i = 0; i < 4; ++i) {
    View& view = views[i].view;
    Centre(view, bounds, area.centreX, area.centreY);
    view.scale = zoom * (i < 3 ? fixedScale : TurningScale(bounds, area.width, area.height, kCellMargin));
  }
  return views;
}

Image DrawSrfSheet(const PreviewMesh& base, const PreviewVariant* variant, const SheetOptions& options) {
  const PreviewMesh shown = variant ? Blended(base, variant->positions, variant->blend) : base;
  Bounds bounds;
  Include(bounds, base.positions);
  // Both shapes count in full whatever the blend, so the scale stays put while the blend changes.
  // A variant with another number of vertices is left out.
  if (variant && variant->positions.size() == base.positions.size()) Include(bounds, variant->positions);

  Image sheet = StartSheet(options.size.empty() ? kSrfSheetSize : options.size, options.title, Subtitle(base, variant));
  const std::vector<Rect> cells = CellRects(SizeOf(sheet), 2, 2);
  const Size place = ViewRect(cells[0]).size();
  const std::array<ViewCell, 4> views = SurfaceViews(bounds, place, options);

  const float axisLength = AxisLength(bounds);
  for (int i = 0; i < 4; ++i) {
    const View& view = views[i].view;
    DepthCanvas canvas(place, kCellBackground);
    DrawMesh(canvas, view, shown, kMeshColour);
    DrawOriginAxes(canvas, view, axisLength);
    if (variant) {
      // The base goes through the same view and canvas size, so its outline lands on the matching
      // pixels of the variant.
      DepthCanvas baseCanvas(place, kCellBackground);
      DrawMesh(baseCanvas, view, base, kMeshColour);
      DrawOutline(canvas.image(), baseCanvas, kBaseOutlineColour);
    }
    PlaceView(sheet, cells[static_cast<std::size_t>(i)], views[i].caption, canvas.image(), view);
  }
  return sheet;
}

}  // namespace brix::preview
