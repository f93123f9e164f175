// The summaries: counts, bounds and the findings a person should see.
#include <algorithm>

#include "inspect/kind_trees.h"
#include "readers/bldg_summary.h"
#include "readers/srf_summary.h"
#include "readers/uni_summary.h"

namespace brix::inspect {
namespace {

// Parts nested deeper than this are listed at this depth, so that no file
// makes a tree deeper than a printer's stack can take.
constexpr int kMaxNesting = 64;

// Default axes ignore the negated flags. Otherwise each axis gets a minus where its flag is set:
// flags no, yes, no give "X -Y Z", without the commas of the default form.
std::string Axes(const UniJoint& joint) {
  if (joint.defaultAxes) return "X, Y, Z";
  std::string axes;
  for (int k = 0; k < 3; ++k) axes += std::string(k ? " " : "") + (joint.negated[k] ? "-" : "") + "XYZ"[k];
  return axes;
}

ReportNode JointNode(const UniJoint& joint) {
  ReportNode node = ObjectNode("joint");
  node.Add(TextNode("name", joint.name));
  node.Add(TextNode("from", joint.from));
  node.Add(PointNode("offset", joint.offset));
  node.Add(TextNode("axes", Axes(joint)));
  // The six values are taken in pairs, 2k and 2k + 1, so Y gets values 2 and 3. Each pair is a
  // list keyed by its axis letter, which the text form prints as "- Y: " and the two values. A
  // joint without ranges has no such field.
  if (joint.ranges) {
    ReportNode& ranges = node.Add(ListNode("ranges"));
    for (int k = 0; k < 3; ++k) {
      ReportNode& pair = ranges.Add(ListNode(std::string(1, "XYZ"[k])));
      pair.Add(RealNode("", (*joint.ranges)[2 * k]));
      pair.Add(RealNode("", (*joint.ranges)[2 * k + 1]));
    }
  }
  return node;
}

std::string SideKindName(std::int32_t kind) {
  return kind == kBldgExterior ? "exterior side" : kind == kBldgInterior ? "interior side" : "portal";
}

ReportNode CornersNode(const BldgSide& side) {
  ReportNode corners = ListNode("corners");
  for (std::int32_t c : side.corners) corners.Add(IntegerNode("", c));
  return corners;
}

// "srf" is added first because the text form puts an object's first field on the line of its dash,
// where it serves as the heading of the item.
ReportNode ObjectsNode(const std::vector<BldgObject>& objects) {
  ReportNode list = ListNode("objects");
  for (const BldgObject& o : objects) {
    ReportNode& item = list.Add(ObjectNode(o.srfName));
    item.Add(TextNode("srf", o.srfName));
    item.Add(PointNode("position", o.position));
  }
  return list;
}

}  // namespace

void SummarizeInto(const SrfFile& srf, ReportNode& out) {
  const SrfSummary s = SummarizeSrf(srf);
  out.Add(IntegerNode("vertices", std::int64_t(s.vertexCount)));
  out.Add(IntegerNode("polygons", std::int64_t(s.polygonCount)));
  // With no vertices there is no minimum or maximum to show, so "bounds" becomes a plain text and
  // not an object.
  if (s.vertexCount == 0) {
    out.Add(TextNode("bounds", "none"));
  } else {
    ReportNode& bounds = out.Add(ObjectNode("bounds"));
    bounds.Add(PointNode("min", s.boundsMin));
    bounds.Add(PointNode("max", s.boundsMax));
  }
  out.Add(IntegerNode("zero normals", std::int64_t(s.zeroNormals)));
  out.Add(IntegerNode("normals not of unit length", std::int64_t(s.nonUnitNormals)));
  out.Add(IntegerNode("degenerate triangles", std::int64_t(s.degenerateTriangles)));
  out.Add(IntegerNode("quads", std::int64_t(s.quads)));
  out.Add(IntegerNode("corner UVs outside 0..1", std::int64_t(s.uvsOutside)));
  ReportNode& variants = out.Add(ListNode("variants"));
  for (const SrfVariantSummary& v : s.variants) {
    ReportNode& item = variants.Add(ObjectNode(v.name));
    item.Add(TextNode("name", v.name));
    item.Add(RealNode("largest move", v.largestMove, true));
    item.Add(IntegerNode("at vertex", v.movedVertex));
    item.Add(IntegerNode("vertices moved", v.movedVertices));
  }
}

void SummarizeInto(const UniFile& uni, ReportNode& out) {
  out.Add(TextNode("template", uni.templateName));
  out.Add(IntegerNode("parts", std::int64_t(uni.parts.size())));
  out.Add(IntegerNode("joints", std::int64_t(uni.joints.size())));
  // The tree as nested lists: each part holds the parts its joints lead to.
  // The entries come depth first, so each one's children follow it: built
  // from the last entry back, every child is ready before its parent.
  const UniSummary summary = SummarizeUni(uni);
  const std::vector<UniTreeEntry>& entries = summary.tree;
  // Indexes into entries, not nodes: children[i] lists the entries directly below entry i, in
  // their original order.
  std::vector<std::vector<std::size_t>> children(entries.size());
  std::vector<std::size_t> roots;
  std::vector<std::size_t> open;  // open[d]: the latest entry of depth d
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Capping the depth makes deeper entries siblings: one at depth 70 is treated as depth 64 and
    // hangs under the latest entry of depth 63.
    const std::size_t depth = std::size_t(std::min(entries[i].depth, kMaxNesting));
    // Leaves only the ancestors of entry i, so the last one is its parent. For depths 0, 1, 2, 1
    // the fourth entry cuts open from {0, 1, 2} to {0} and goes under entry 0. The min stops
    // resize from growing open, which would fill it with zeros that read as entry 0.
    open.resize(std::min(open.size(), depth));
    (open.empty() ? roots : children[open.back()]).push_back(i);
    open.push_back(i);
  }
  std::vector<ReportNode> nodes(entries.size());
  // The test comes before the decrement, so the body sees size - 1 down to 0 and the unsigned
  // index is never used after wrapping.
  for (std::size_t i = entries.size(); i-- > 0;) {
    const UniPart& part = uni.parts[entries[i].part];
    ReportNode item = ObjectNode(part.name);
    item.Add(TextNode("part", part.name));
    item.Add(PointNode("dim", part.dim));
    item.Add(PointNode("origin", part.origin));
    if (entries[i].joint) item.Add(JointNode(uni.joints[*entries[i].joint]));
    if (!children[i].empty()) {
      ReportNode& list = item.Add(ListNode("children"));
      // Moving is sound because each entry was put in exactly one list, roots or one parent's
      // children, so no node is taken twice. It also spares copying whole subtrees at every level.
      for (std::size_t c : children[i]) list.Add(std::move(nodes[c]));
    }
    nodes[i] = std::move(item);
  }
  ReportNode tree = ListNode("part tree");
  for (std::size_t r : roots) tree.Add(std::move(nodes[r]));
  out.Add(std::move(tree));
  ReportNode& repeated = out.Add(ListNode("parts named twice"));
  // The names have no keys, so the text form joins them on one line, and prints "none" when there
  // are none.
  for (const std::string& name : summary.repeatedParts) repeated.Add(TextNode("", name));
}

void SummarizeInto(const FurnFile& furn, ReportNode& out) {
  out.Add(TextNode("object", furn.objectName));
  out.Add(TextNode("category", furn.category));
  out.Add(TextNode("soul", furn.soulClass));
  // Shown at a hundred times the stored scale: 0.5 reads as 50.
  out.Add(PointNode("box", TextPoint{furn.scale.x * 100, furn.scale.y * 100, furn.scale.z * 100}));
  if (furn.seat) {
    ReportNode& seat = out.Add(ObjectNode("seat"));
    seat.Add(TextNode("sides", furn.seat->sides));
    seat.Add(RealNode("box middle minus seat top", furn.seat->dY));
    ReportNode& corners = seat.Add(ListNode("footprint, box middle minus corner (x z)"));
    for (int k = 0; k < 4; ++k) {
      // Keyed by the corner's index, so the text form prints "- 0: " followed by the x and z
      // values on one line.
      ReportNode& corner = corners.Add(ListNode(std::to_string(k)));
      corner.Add(RealNode("", furn.seat->dX[k]));
      corner.Add(RealNode("", furn.seat->dZ[k]));
    }
  } else {
    out.Add(TextNode("seat", "none"));
  }
  ReportNode& parts = out.Add(ListNode("parts"));
  for (const FurnPart& part : furn.parts) {
    ReportNode& item = parts.Add(ObjectNode(part.name));
    item.Add(TextNode("part", part.name));
    item.Add(TextNode("srf", part.srfName));
    item.Add(PointNode("scale", part.scale));
    if (part.pos) item.Add(PointNode("pos", *part.pos));
    // The absence of paint is tested first, as the later branches read through the optional. A
    // colour becomes one text, such as "RGB 255,0,0", which keeps "paint" a text field in all
    // three cases.
    if (!part.paint) item.Add(TextNode("paint", "none"));
    else if (part.paint->rgb)
      item.Add(TextNode("paint", "RGB " + std::to_string((*part.paint->rgb)[0]) + "," +
                                     std::to_string((*part.paint->rgb)[1]) + "," +
                                     std::to_string((*part.paint->rgb)[2])));
    else item.Add(TextNode("paint", part.paint->textureMap));
  }
}

void SummarizeInto(const BldgFile& bldg, ReportNode& out) {
  const BldgSummary s = SummarizeBldg(bldg);
  out.Add(TextNode("building", bldg.name));
  out.Add(TextNode("soul", bldg.hasSoul ? bldg.soulClass : "none"));
  out.Add(IntegerNode("vertices", std::int64_t(bldg.vertices.size())));
  out.Add(IntegerNode("exterior sides", std::int64_t(s.exteriorSides)));
  out.Add(IntegerNode("interior sides", std::int64_t(s.interiorSides)));
  out.Add(IntegerNode("portals", std::int64_t(s.portals)));
  // Add returns the stored node, so its key can be replaced in place. This lets ObjectsNode serve
  // here and for the regions, whose lists keep the key "objects".
  out.Add(ObjectsNode(bldg.objects)).key = "building-wide objects";
  ReportNode& regions = out.Add(ListNode("regions"));
  for (const BldgRegion& region : bldg.regions) {
    ReportNode& item = regions.Add(ObjectNode(std::to_string(region.number)));
    item.Add(IntegerNode("region", region.number));
    ReportNode& sides = item.Add(ListNode("sides"));
    for (const BldgSide& side : region.sides) {
      ReportNode& entry = sides.Add(ObjectNode(side.meshName));
      entry.Add(TextNode("kind", SideKindName(side.kind)));
      // Portals get neither mesh nor facing; for them the entry holds just the kind and the
      // corners.
      if (side.kind != kBldgPortal) entry.Add(TextNode("mesh", side.meshName));
      entry.Add(CornersNode(side));
      if (side.kind != kBldgPortal) entry.Add(TextNode("facing", side.direction));
    }
    item.Add(ObjectsNode(region.objects));
  }
  ReportNode& bent = out.Add(ListNode("sides not in one plane"));
  for (const BldgBentSide& b : s.bentSides) {
    // b.region and b.side are positions in the vectors of this same bldg, not region numbers. The
    // number shown to the reader comes from the region itself and may differ from its position.
    const BldgRegion& region = bldg.regions[b.region];
    const BldgSide& side = region.sides[b.side];
    ReportNode& item = bent.Add(ObjectNode(side.meshName));
    item.Add(IntegerNode("region", region.number));
    item.Add(TextNode("kind", SideKindName(side.kind)));
    if (side.kind != kBldgPortal) item.Add(TextNode("mesh", side.meshName));
    // The side's line is given so that the reader can find it, which matters most for a portal,
    // listed here without a mesh name.
    item.Add(IntegerNode("line", std::int64_t(side.line)));
    item.Add(RealNode("farthest corner from the plane", b.distance));
  }
}

}  // namespace brix::inspect
