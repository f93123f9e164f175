#include "previews/bldg_sheet.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "previews/depth_canvas.h"
#include "previews/sheet_layout.h"

namespace brix::preview {
namespace {

// A building file's points are (x, y, z) with z running against the
// engine's: drawn in the engine's frame, the plan looks as in the modeller.
Vector3 Drawn(const TextPoint& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(-p.z)};
}

const AxesFrame kBldgAxes{{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}};

struct Corners {
  Vector3 points[4];
};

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
    const Vector3 normal = TriangleNormal(corners.points[0], corners.points[1], corners.points[2]);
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

QColor Lighter(QColor colour) {
  return QColor((colour.red() + 2 * 255) / 3, (colour.green() + 2 * 255) / 3, (colour.blue() + 2 * 255) / 3);
}

// Fills, edges and nothing else of the regions' sides, hidden by depth.
void DrawSides(DepthCanvas& canvas, const View& view, const BldgFile& bldg, const std::vector<Vector3>& vertices) {
  for (std::size_t r = 0; r < bldg.regions.size(); ++r) {
    const BldgRegion& region = bldg.regions[r];
    const QColor colour = RegionColour(r);
    DrawMesh(canvas, view, SidesMesh(region, kBldgExterior, vertices), colour, Sides::Both);
    DrawMesh(canvas, view, SidesMesh(region, kBldgInterior, vertices), Lighter(colour), Sides::Both);
    for (const BldgSide& side : region.sides) {
      Corners corners;
      if (side.kind == kBldgPortal || !CornersOf(side, vertices, corners)) continue;
      for (int k = 0; k < 4; ++k)
        DrawLine(canvas, view, corners.points[k], corners.points[(k + 1) % 4], colour.darker(170));
    }
  }
}

struct Marker {
  Vector3 at;
  QString name;
  QColor colour;
};

std::vector<Marker> ObjectMarkers(const BldgFile& bldg) {
  std::vector<Marker> markers;
  for (const BldgObject& object : bldg.objects)
    markers.push_back({Drawn(object.position), LabelString(object.srfName), kInk});
  for (std::size_t r = 0; r < bldg.regions.size(); ++r)
    for (const BldgObject& object : bldg.regions[r].objects)
      markers.push_back({Drawn(object.position), LabelString(object.srfName), RegionColour(r).darker(160)});
  return markers;
}

// Over a placed view: in the plan the outlines of the sides (walls are
// seen edge on there), then portals, object origins and their names.
void DrawOverlay(QImage& sheet, const QRect& place, const View& view, bool plan, const BldgFile& bldg,
                 const std::vector<Vector3>& vertices, const std::vector<Marker>& markers) {
  QPainter painter(&sheet);
  painter.setClipRect(place);
  painter.translate(place.topLeft());
  painter.setRenderHint(QPainter::Antialiasing, true);
  const auto at = [&view](const Vector3& p) {
    const ScreenPoint s = Project(view, p);
    return QPointF(s.x, s.y);
  };
  painter.setBrush(Qt::NoBrush);
  for (std::size_t r = 0; plan && r < bldg.regions.size(); ++r)
    for (const BldgSide& side : bldg.regions[r].sides) {
      Corners corners;
      if (side.kind == kBldgPortal || !CornersOf(side, vertices, corners)) continue;
      const bool exterior = side.kind == kBldgExterior;
      painter.setPen(QPen(exterior ? RegionColour(r) : RegionColour(r).darker(130), exterior ? 4 : 1.5, Qt::SolidLine,
                          Qt::RoundCap, Qt::RoundJoin));
      painter.drawPolygon(
          QPolygonF({at(corners.points[0]), at(corners.points[1]), at(corners.points[2]), at(corners.points[3])}));
    }
  painter.setPen(QPen(kPortalColour, 2.5));
  for (const BldgRegion& region : bldg.regions)
    for (const BldgSide& side : region.sides) {
      Corners corners;
      if (side.kind != kBldgPortal || !CornersOf(side, vertices, corners)) continue;
      painter.drawPolygon(
          QPolygonF({at(corners.points[0]), at(corners.points[1]), at(corners.points[2]), at(corners.points[3])}));
    }
  painter.setFont(LabelFont());
  for (const Marker& marker : markers) {
    const QPointF p = at(marker.at);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
    painter.setPen(QPen(marker.colour, 2));
    painter.drawLine(p + QPointF(-5, 0), p + QPointF(5, 0));
    painter.drawLine(p + QPointF(0, -5), p + QPointF(0, 5));
    painter.drawEllipse(p, 3.0, 3.0);
    DrawLabel(painter, p + QPointF(7, -5), marker.name, marker.colour);
  }
}

// Swatches of the first regions in the lower right corner of the plan.
void DrawLegend(QImage& sheet, const QRect& place, const BldgFile& bldg) {
  constexpr std::size_t kMaxRows = 8;
  constexpr int kRow = 16;
  QPainter painter(&sheet);
  painter.setClipRect(place);
  painter.setFont(LabelFont());
  const std::size_t rows = std::min(bldg.regions.size(), kMaxRows) + (bldg.regions.size() > kMaxRows ? 1 : 0) + 1;
  int y = place.bottom() - static_cast<int>(rows) * kRow - 4;
  const int x = place.right() - 150;
  for (std::size_t r = 0; r < bldg.regions.size() && r < kMaxRows; ++r, y += kRow) {
    painter.fillRect(QRect(x, y + 3, 18, 10), RegionColour(r));
    painter.fillRect(QRect(x + 9, y + 3, 9, 10), Lighter(RegionColour(r)));
    painter.setPen(kInk);
    painter.drawText(QPoint(x + 24, y + 12), QStringLiteral("region %1").arg(bldg.regions[r].number));
  }
  painter.setPen(kInk);
  if (bldg.regions.size() > kMaxRows) {
    painter.drawText(QPoint(x + 24, y + 12), QStringLiteral("and %1 more").arg(bldg.regions.size() - kMaxRows));
    y += kRow;
  }
  painter.setPen(QPen(kPortalColour, 2.5));
  painter.drawRect(QRect(x, y + 3, 18, 10));
  painter.setPen(kInk);
  painter.drawText(QPoint(x + 24, y + 12), QStringLiteral("portal"));
}

QString Subtitle(const BldgFile& bldg) {
  std::size_t sides = 0, portals = 0, objects = bldg.objects.size();
  for (const BldgRegion& region : bldg.regions) {
    for (const BldgSide& side : region.sides) (side.kind == kBldgPortal ? portals : sides) += 1;
    objects += region.objects.size();
  }
  QString text = QStringLiteral("BUILDING %1").arg(LabelString(bldg.name));
  if (bldg.hasSoul) text += QStringLiteral(", SOUL %1").arg(LabelString(bldg.soulClass));
  text += QStringLiteral("  |  %1 vertices, %2 regions, %3 sides, %4 portals, %5 objects")
              .arg(bldg.vertices.size())
              .arg(bldg.regions.size())
              .arg(sides)
              .arg(portals)
              .arg(objects);
  return text;
}

}  // namespace

QColor RegionColour(std::size_t index) {
  static const QColor palette[] = {{78, 121, 167}, {242, 142, 43},  {89, 161, 79},  {225, 87, 89},   {118, 183, 178},
                                   {237, 201, 72}, {176, 122, 161}, {156, 117, 95}, {186, 176, 172}, {255, 157, 167}};
  return palette[index % (sizeof(palette) / sizeof(palette[0]))];
}

QImage DrawBldgSheet(const BldgFile& bldg, const SheetOptions& options) {
  std::vector<Vector3> vertices;
  vertices.reserve(bldg.vertices.size());
  for (const TextPoint& p : bldg.vertices) vertices.push_back(Drawn(p));
  const std::vector<Marker> markers = ObjectMarkers(bldg);
  Bounds bounds;
  Include(bounds, vertices);
  for (const Marker& marker : markers) Include(bounds, marker.at);

  QImage sheet = StartSheet(options.size.isEmpty() ? kBldgSheetSize : options.size, options.title, Subtitle(bldg));
  const std::vector<QRect> cells = CellRects(sheet.size(), 2, 1);
  const QSize place = ViewRect(cells[0]).size();
  const FitArea area = FitAreaOf(place);
  const float zoom = std::clamp(options.zoom, 0.05f, 50.0f);

  View plan = TopView();
  Centre(plan, bounds, area.centreX, area.centreY);
  plan.scale = zoom * FittingScale(plan, bounds, area.width, area.height, kCellMargin);
  View turned = OrbitView(options.yaw, options.pitch);
  Centre(turned, bounds, area.centreX, area.centreY);
  turned.scale = zoom * TurningScale(bounds, area.width, area.height, kCellMargin);

  const struct {
    QString caption;
    const View& view;
  } views[2] = {{QStringLiteral("plan (from +y)"), plan}, {QStringLiteral("three-quarter"), turned}};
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
