// Every value of a file, in file order, for --dump.
#include "formats/bldg_format.h"
#include "inspect/kind_trees.h"

namespace brix::inspect {
namespace {

ReportNode Points(std::string key, const std::vector<Vector3>& points) {
  ReportNode list = ListNode(std::move(key));
  for (const Vector3& p : points) list.Add(PointNode("", p));
  return list;
}

ReportNode Integers(std::string key, const auto& values) {
  ReportNode list = ListNode(std::move(key));
  for (auto v : values) list.Add(IntegerNode("", std::int64_t(v)));
  return list;
}

ReportNode BldgObjects(std::string key, const std::vector<BldgObject>& objects) {
  ReportNode list = ListNode(std::move(key));
  for (const BldgObject& o : objects) {
    ReportNode& item = list.Add(ObjectNode(""));
    item.Add(TextNode("srf", o.srfName));
    item.Add(PointNode("position", o.position));
  }
  return list;
}

}  // namespace

void RecordsInto(const SrfFile& srf, ReportNode& out) {
  out.Add(Points("positions", srf.positions));
  ReportNode& polygons = out.Add(ListNode("polygons"));
  for (const auto& polygon : srf.polygons) polygons.Add(Integers("", polygon));
  out.Add(Points("normals", srf.normals));
  for (int corner = 0; corner < 4; ++corner) {
    ReportNode& uvs = out.Add(ListNode("corner " + std::to_string(corner) + " uv"));
    for (const TexCoord& t : srf.cornerUVs[corner]) {
      ReportNode& pair = uvs.Add(ListNode(""));
      pair.Add(RealNode("", t.u, true));
      pair.Add(RealNode("", t.v, true));
    }
  }
  ReportNode& variants = out.Add(ListNode("variants"));
  for (const SrfVariant& v : srf.variants) {
    ReportNode& item = variants.Add(ObjectNode(""));
    item.Add(TextNode("name", v.name));
    item.Add(IntegerNode("offset", std::int64_t(v.offset)));
    item.Add(Points("positions", v.positions));
  }
}

void RecordsInto(const UniFile& uni, ReportNode& out) {
  out.Add(TextNode("template", uni.templateName));
  ReportNode& parts = out.Add(ListNode("parts"));
  for (const UniPart& part : uni.parts) {
    ReportNode& item = parts.Add(ObjectNode(""));
    item.Add(TextNode("name", part.name));
    item.Add(PointNode("dim", part.dim));
    item.Add(PointNode("origin", part.origin));
  }
  ReportNode& joints = out.Add(ListNode("joints"));
  for (const UniJoint& joint : uni.joints) {
    ReportNode& item = joints.Add(ObjectNode(""));
    item.Add(TextNode("name", joint.name));
    item.Add(TextNode("from", joint.from));
    item.Add(PointNode("offset", joint.offset));
    item.Add(FlagNode("default axes", joint.defaultAxes));
    ReportNode& negated = item.Add(ListNode("negated"));
    for (bool n : joint.negated) negated.Add(FlagNode("", n));
    ReportNode& ranges = item.Add(ListNode("ranges"));
    if (joint.ranges)
      for (double r : *joint.ranges) ranges.Add(RealNode("", r));
    item.Add(TextNode("to", joint.to));
    item.Add(PointNode("to offset", joint.toOffset));
  }
}

void RecordsInto(const FurnFile& furn, ReportNode& out) {
  out.Add(TextNode("asm", furn.objectName));
  out.Add(TextNode("cat", furn.category));
  out.Add(TextNode("soul", furn.soulClass));
  out.Add(FlagNode("sit", bool(furn.seat)));
  if (furn.seat) {
    ReportNode& seat = out.Add(ObjectNode("seat"));
    seat.Add(TextNode("sides", furn.seat->sides));
    seat.Add(RealNode("dY", furn.seat->dY));
    for (int k = 0; k < 4; ++k) {
      seat.Add(RealNode("dX" + std::to_string(k), furn.seat->dX[k]));
      seat.Add(RealNode("dZ" + std::to_string(k), furn.seat->dZ[k]));
    }
  }
  out.Add(PointNode("scale", furn.scale));
  ReportNode& parts = out.Add(ListNode("parts"));
  for (const FurnPart& part : furn.parts) {
    ReportNode& item = parts.Add(ObjectNode(""));
    item.Add(TextNode("name", part.name));
    item.Add(PointNode("scale", part.scale));
    if (part.pos) item.Add(PointNode("pos", *part.pos));
    item.Add(TextNode("srf", part.srfName));
    if (part.paint && part.paint->rgb) item.Add(Integers("paint rgb", *part.paint->rgb));
    if (part.paint && !part.paint->rgb) item.Add(TextNode("paint", part.paint->textureMap));
  }
}

void RecordsInto(const BldgFile& bldg, ReportNode& out) {
  out.Add(TextNode("building", bldg.name));
  if (bldg.hasSoul) out.Add(TextNode("soul", bldg.soulClass));
  ReportNode& vertices = out.Add(ListNode("vertices"));
  for (const TextPoint& p : bldg.vertices) vertices.Add(PointNode("", p));
  out.Add(BldgObjects("objects", bldg.objects));
  ReportNode& regions = out.Add(ListNode("regions"));
  for (const BldgRegion& region : bldg.regions) {
    ReportNode& item = regions.Add(ObjectNode(""));
    item.Add(IntegerNode("number", region.number));
    ReportNode& sides = item.Add(ListNode("sides"));
    for (const BldgSide& side : region.sides) {
      ReportNode& entry = sides.Add(ObjectNode(""));
      entry.Add(TextNode("kind", side.kind == kBldgExterior   ? bldg_format::kExteriorSide
                                 : side.kind == kBldgInterior ? bldg_format::kInteriorSide
                                                              : bldg_format::kPortal));
      entry.Add(Integers("corners", side.corners));
      if (side.kind != kBldgPortal) {
        entry.Add(TextNode("direction", side.direction));
        entry.Add(TextNode("mesh", side.meshName));
      }
    }
    item.Add(BldgObjects("objects", region.objects));
  }
}

}  // namespace brix::inspect
