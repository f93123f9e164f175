#include "previews/assembly_sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/ascii.h"
#include "previews/depth_canvas.h"
#include "previews/sheet_layout.h"
#include "previews/srf_sheet.h"

namespace brix::preview {
namespace {

// The mesh of a node in the scene's frame: its translations and scales and
// those of every node above it applied.
struct Placement {
  double translation[3] = {0, 0, 0};
  double scale[3] = {1, 1, 1};
};

Placement Below(const Placement& parent, const AssetNode& node) {
  Placement p;
  const double t[3] = {node.translation.x, node.translation.y, node.translation.z};
  const double s[3] = {node.scale.x, node.scale.y, node.scale.z};
  for (int k = 0; k < 3; ++k) {
    p.translation[k] = parent.translation[k] + parent.scale[k] * t[k];
    p.scale[k] = parent.scale[k] * s[k];
  }
  return p;
}

PreviewMesh Placed(const AssetMesh& mesh, const Placement& p) {
  PreviewMesh out;
  out.positions.reserve(mesh.positions.size());
  for (const Vector3& v : mesh.positions)
    out.positions.push_back({float(p.translation[0] + p.scale[0] * v.x), float(p.translation[1] + p.scale[1] * v.y),
                             float(p.translation[2] + p.scale[2] * v.z)});
  out.normals = mesh.normals;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    out.triangles.push_back({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
  return out;
}

}  // namespace

std::vector<AssembledPart> AssembledParts(const GltfAsset& asset) {
  std::vector<AssembledPart> parts;
  struct Visit {
    int node;
    Placement placement;
  };
  std::vector<Visit> stack;
  for (auto r = asset.roots.rbegin(); r != asset.roots.rend(); ++r) stack.push_back({*r, {}});
  std::vector<bool> seen(asset.nodes.size(), false);
  while (!stack.empty()) {
    const Visit visit = stack.back();
    stack.pop_back();
    if (visit.node < 0 || std::size_t(visit.node) >= asset.nodes.size() || seen[std::size_t(visit.node)]) continue;
    seen[std::size_t(visit.node)] = true;
    const AssetNode& node = asset.nodes[std::size_t(visit.node)];
    const Placement placement = Below(visit.placement, node);
    const bool marker = !node.name.empty() && node.name.front() == '_';
    if (node.mesh >= 0 && std::size_t(node.mesh) < asset.meshes.size() && !marker) {
      AssembledPart part;
      part.name = node.name;
      part.mesh = Placed(asset.meshes[std::size_t(node.mesh)], placement);
      part.outline = EqualsNoCase(node.name, "BBOX") || StartsWithNoCase(node.name, "SIT");
      parts.push_back(std::move(part));
    }
    for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) stack.push_back({*c, placement});
  }
  return parts;
}

Colour PartColour(std::size_t index) {
  // Hues a golden angle apart, so that neighbours differ.
  const int hue = int(std::fmod(double(index) * 137.508, 360.0));
  return FromHsv(hue, 110, 235);
}

Image DrawAssemblySheet(const std::vector<AssembledPart>& parts, const SheetOptions& options) {
  Bounds bounds;
  std::size_t triangles = 0, solid = 0;
  for (const AssembledPart& part : parts) {
    Include(bounds, part.mesh.positions);
    triangles += part.mesh.triangles.size();
    solid += part.outline ? 0 : 1;
  }
  const std::string subtitle = std::to_string(solid) + " parts, " + std::to_string(triangles) +
                               " triangles, placed as the engine places them";
  Image sheet = StartSheet(options.size.empty() ? kSrfSheetSize : options.size, options.title, subtitle);
  const std::vector<Rect> cells = CellRects(SizeOf(sheet), 2, 2);
  const Size place = ViewRect(cells[0]).size();
  const std::array<ViewCell, 4> views = SurfaceViews(bounds, place, options);
  for (int i = 0; i < 4; ++i) {
    const View& view = views[i].view;
    DepthCanvas canvas(place, kCellBackground);
    std::size_t colour = 0;
    for (const AssembledPart& part : parts)
      if (!part.outline) DrawMesh(canvas, view, part.mesh, PartColour(colour++), Sides::Both);
    // Each part's outline over the shading, so that touching parts of like
    // colours still tell apart; the box and the seat as outlines alone.
    Image image = canvas.image();
    DepthCanvas alone(place, kCellBackground);
    for (const AssembledPart& part : parts) {
      alone.Clear();
      DrawMesh(alone, view, part.mesh, kMeshColour, Sides::Both);
      const bool seat = StartsWithNoCase(part.name, "SIT");
      DrawOutline(image, alone, !part.outline ? Colour{70, 60, 50} : seat ? kSeatOutlineColour : kBoxOutlineColour);
    }
    PlaceView(sheet, cells[static_cast<std::size_t>(i)], views[i].caption, image, view);
  }
  return sheet;
}

}  // namespace brix::preview
