// Every value of a file, in file order, for --dump: handed to a sink as it
// is reached, so that no tree of a large file's values is ever built.
#include "formats/bldg_format.h"
#include "inspect/kind_trees.h"

namespace brix::inspect {
namespace {

using Type = ReportNode::Type;

// The keys are empty because a dump names list elements by position. The true flag makes RealText
// narrow each value back to float, so 0.1f shows as "0.1" and not "0.10000000149011612".
void Point(ReportSink& sink, std::string_view key, const Vector3& p) {
  SinkScope list(sink, Type::List, key);
  for (float v : {p.x, p.y, p.z}) sink.Leaf(RealNode("", v, true));
}

void Point(ReportSink& sink, std::string_view key, const TextPoint& p) {
  SinkScope list(sink, Type::List, key);
  for (double v : {p.x, p.y, p.z}) sink.Leaf(RealNode("", v));
}

// A list of lists: opening the first point releases the outer list in DumpSink, so points come out
// one a line, as "positions[0] = 1 2 3".
void Points(ReportSink& sink, std::string_view key, const std::vector<Vector3>& points) {
  SinkScope list(sink, Type::List, key);
  for (const Vector3& p : points) Point(sink, "", p);
}

// Takes a container of any integer type and widens its values to the one a leaf holds. With only
// leaves inside, the list prints on one line.
void Integers(ReportSink& sink, std::string_view key, const auto& values) {
  SinkScope list(sink, Type::List, key);
  for (auto v : values) sink.Leaf(IntegerNode("", std::int64_t(v)));
}

void Text(ReportSink& sink, std::string key, const std::string& value) { sink.Leaf(TextNode(std::move(key), value)); }

// Serves the building-wide list and each region's own. item closes at the end of its pass, before
// the next opens, which keeps the objects siblings.
void BldgObjects(ReportSink& sink, std::string_view key, const std::vector<BldgObject>& objects) {
  SinkScope list(sink, Type::List, key);
  for (const BldgObject& o : objects) {
    SinkScope item(sink, Type::Object, "");
    Text(sink, "srf", o.srfName);
    Point(sink, "position", o.position);
  }
}

}  // namespace

void RecordsInto(const SrfFile& srf, ReportSink& out) {
  Points(out, "positions", srf.positions);
  {
    // The braces end this scope before the normals are sent; without them "normals" would become
    // an element of the polygon list.
    SinkScope polygons(out, Type::List, "polygons");
    for (const auto& polygon : srf.polygons) Integers(out, "", polygon);
  }
  Points(out, "normals", srf.normals);
  for (int corner = 0; corner < 4; ++corner) {
    // The key is a temporary string that dies once the scope is constructed, so a sink must copy
    // what it keeps of it, as DumpSink does in building its path. All four lists are sent, even
    // empty ones.
    SinkScope uvs(out, Type::List, "corner " + std::to_string(corner) + " uv");
    for (const TexCoord& t : srf.cornerUVs[corner]) {
      SinkScope pair(out, Type::List, "");
      out.Leaf(RealNode("", t.u, true));
      out.Leaf(RealNode("", t.v, true));
    }
  }
  // Stays open to the end of the function, so it has to come last: a value sent after the loop
  // would land inside the list.
  SinkScope variants(out, Type::List, "variants");
  for (const SrfVariant& v : srf.variants) {
    SinkScope item(out, Type::Object, "");
    Text(out, "name", v.name);
    out.Leaf(IntegerNode("offset", std::int64_t(v.offset)));
    Points(out, "positions", v.positions);
  }
}

void RecordsInto(const UniFile& uni, ReportSink& out) {
  Text(out, "template", uni.templateName);
  {
    SinkScope parts(out, Type::List, "parts");
    for (const UniPart& part : uni.parts) {
      SinkScope item(out, Type::Object, "");
      Text(out, "name", part.name);
      Point(out, "dim", part.dim);
      Point(out, "origin", part.origin);
    }
  }
  SinkScope joints(out, Type::List, "joints");
  for (const UniJoint& joint : uni.joints) {
    SinkScope item(out, Type::Object, "");
    Text(out, "name", joint.name);
    Text(out, "from", joint.from);
    Point(out, "offset", joint.offset);
    out.Leaf(FlagNode("default axes", joint.defaultAxes));
    {
      SinkScope negated(out, Type::List, "negated");
      for (bool n : joint.negated) out.Leaf(FlagNode("", n));
    }
    {
      // Opened whether or not the joint has ranges, so a joint without them shows an empty list
      // and not a missing field.
      SinkScope ranges(out, Type::List, "ranges");
      if (joint.ranges)
        for (double r : *joint.ranges) out.Leaf(RealNode("", r));
    }
    Text(out, "to", joint.to);
    Point(out, "to offset", joint.toOffset);
  }
}

void RecordsInto(const FurnFile& furn, ReportSink& out) {
  Text(out, "asm", furn.objectName);
  Text(out, "cat", furn.category);
  Text(out, "soul", furn.soulClass);
  out.Leaf(FlagNode("sit", bool(furn.seat)));
  if (furn.seat) {
    SinkScope seat(out, Type::Object, "seat");
    Text(out, "sides", furn.seat->sides);
    out.Leaf(RealNode("dY", furn.seat->dY));
    // Interleaves the two arrays (dX0, dZ0, dX1, dZ1 and so on) so that the values of one index
    // stand together.
    for (int k = 0; k < 4; ++k) {
      out.Leaf(RealNode("dX" + std::to_string(k), furn.seat->dX[k]));
      out.Leaf(RealNode("dZ" + std::to_string(k), furn.seat->dZ[k]));
    }
  }
  Point(out, "scale", furn.scale);
  SinkScope parts(out, Type::List, "parts");
  for (const FurnPart& part : furn.parts) {
    SinkScope item(out, Type::Object, "");
    Text(out, "name", part.name);
    Point(out, "scale", part.scale);
    if (part.pos) Point(out, "pos", *part.pos);
    Text(out, "srf", part.srfName);
    // At most one of these two lines sends anything: a colour goes out as "paint rgb", other paint
    // as its texture map under "paint", and a part without paint sends neither.
    if (part.paint && part.paint->rgb) Integers(out, "paint rgb", *part.paint->rgb);
    if (part.paint && !part.paint->rgb) Text(out, "paint", part.paint->textureMap);
  }
}

void RecordsInto(const BldgFile& bldg, ReportSink& out) {
  Text(out, "building", bldg.name);
  if (bldg.hasSoul) Text(out, "soul", bldg.soulClass);
  {
    SinkScope vertices(out, Type::List, "vertices");
    for (const TextPoint& p : bldg.vertices) Point(out, "", p);
  }
  BldgObjects(out, "objects", bldg.objects);
  SinkScope regions(out, Type::List, "regions");
  for (const BldgRegion& region : bldg.regions) {
    SinkScope item(out, Type::Object, "");
    out.Leaf(IntegerNode("number", region.number));
    {
      SinkScope sides(out, Type::List, "sides");
      for (const BldgSide& side : region.sides) {
        SinkScope entry(out, Type::Object, "");
        // A kind that is neither exterior nor interior falls through to the portal word.
        out.Leaf(TextNode("kind", side.kind == kBldgExterior   ? bldg_format::kExteriorSide
                                  : side.kind == kBldgInterior ? bldg_format::kInteriorSide
                                                               : bldg_format::kPortal));
        Integers(out, "corners", side.corners);
        if (side.kind != kBldgPortal) {
          Text(out, "direction", side.direction);
          Text(out, "mesh", side.meshName);
        }
      }
    }
    BldgObjects(out, "objects", region.objects);
  }
}

}  // namespace brix::inspect
