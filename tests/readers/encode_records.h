// The bytes of each engine file made again from a reader's records, in the
// layout the writers use: a file whose records encode to its own bytes was
// read with every value.
#pragma once

#include <cstring>
#include <string>

#include "common/number_format.h"
#include "readers/bldg_reader.h"
#include "readers/furn_reader.h"
#include "readers/srf_reader.h"
#include "readers/uni_reader.h"
#include "tests/support/text_mode.h"

namespace brix::test {

// Low byte first, whatever the machine's own byte order: 100 becomes the bytes 64 00 00 00 in
// hexadecimal.
inline void PutWord(std::string& out, std::uint32_t w) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((w >> shift) & 0xFF));
}

// Copies the bit pattern instead of converting the value, so nothing is rounded and even the sign
// of a zero survives; 1.0 becomes 00 00 80 3F.
inline void PutFloat(std::string& out, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutWord(out, bits);
}

inline void PutPoint(std::string& out, const Vector3& p) {
  PutFloat(out, p.x);
  PutFloat(out, p.y);
  PutFloat(out, p.z);
}

// The counts lead, polygons before positions. The normals have no count of their own, so a reader
// that returned too many or too few shows up as a difference in length.
inline std::string EncodeSrf(const SrfFile& srf) {
  std::string out;
  PutWord(out, std::uint32_t(srf.polygons.size()));
  PutWord(out, std::uint32_t(srf.positions.size()));
  for (const Vector3& p : srf.positions) PutPoint(out, p);
  for (const auto& polygon : srf.polygons)
    for (std::uint32_t index : polygon) PutWord(out, index);
  for (const Vector3& n : srf.normals) PutPoint(out, n);
  for (int k = 0; k < 3; ++k) PutWord(out, 100);
  // The outer index is the corner and the inner one the polygon: the coordinates of corner 0 for
  // all polygons come first, then those of corner 1, and so on.
  for (const auto& corner : srf.cornerUVs)
    for (const TexCoord& t : corner) {
      PutFloat(out, t.u);
      PutFloat(out, t.v);
    }
  // One zero byte per polygon and 32 more, 44 for 12 polygons. The records hold no value for these
  // bytes, so a file with anything else here does not encode to itself.
  out.append(srf.polygons.size() + 32, '\0');
  // No count precedes the variants. Each name is led by its length and has no terminator, and the
  // positions follow without a count.
  for (const SrfVariant& variant : srf.variants) {
    PutWord(out, std::uint32_t(variant.name.size()));
    out += variant.name;
    for (const Vector3& p : variant.positions) PutPoint(out, p);
  }
  return out;
}

// The number of decimals must match the writer's for that record, as the comparison is by text: 1
// with two decimals is "1.00", not "1".
inline std::string Triple(const TextPoint& p, int decimals, const char* between = " ") {
  return FormatFixed(p.x, decimals) + between + FormatFixed(p.y, decimals) + between + FormatFixed(p.z, decimals);
}

inline std::string EncodeUni(const UniFile& uni) {
  std::string text = "TEMPLATE " + uni.templateName + "\n\n";
  for (const UniPart& part : uni.parts)
    text += "PART " + part.name + "\n\tDIM " + Triple(part.dim, 2) + "\n\tORIGIN " + Triple(part.origin, 2) + "\n\n";
  for (const UniJoint& joint : uni.joints) {
    text += "\nJOINT " + joint.name + "\n\tFROM " + joint.from + " " + Triple(joint.offset, 2) + "\n";
    // The two forms differ in punctuation as well: the default has commas, while given axes have
    // spaces only, such as "X -Y Z" when just the second is negated.
    if (joint.defaultAxes) {
      text += "\tAXES X, Y, Z\n";
    } else {
      text += "\tAXES ";
      // The std::string around the sign makes + append a character; with a plain literal it would
      // be pointer arithmetic.
      for (int k = 0; k < 3; ++k) text += std::string(joint.negated[k] ? "-" : "") + "XYZ"[k] + (k < 2 ? " " : "\n");
    }
    // Six numbers in three pairs, a comma inside each pair and a space before it. Without ranges
    // the line is left out altogether.
    if (joint.ranges) {
      text += "\tRANGE";
      for (int k = 0; k < 6; k += 2) text += " " + Format2((*joint.ranges)[k]) + "," + Format2((*joint.ranges)[k + 1]);
      text += "\n";
    }
    const TextPoint& t = joint.toOffset;
    // An offset of exactly zero is written as bare "0 0 0"; any other gets two decimals, such as
    // "1.00 0.00 0.00".
    text += "\tTO " + joint.to + (t.x == 0 && t.y == 0 && t.z == 0 ? " 0 0 0" : " " + Triple(t, 2)) + "\n";
  }
  return Crlf(text);
}

inline std::string EncodeFurn(const FurnFile& furn) {
  std::string text = "ASM " + furn.objectName + "\nCAT " + furn.category + "\nSOUL " + furn.soulClass + "\n";
  if (furn.seat) {
    const FurnSeat& s = *furn.seat;
    text += "MEMBER m_fSit := TRUE\nMEMBER m_sSides := \"" + s.sides + "\"\nMEMBER m_dY := " + Format2(s.dY) + "\n";
    for (int k = 0; k < 4; ++k)
      text += "MEMBER m_dX" + std::to_string(k) + " := " + Format2(s.dX[k]) + "\nMEMBER m_dZ" + std::to_string(k) +
              " := " + Format2(s.dZ[k]) + "\n";
  }
  text += "SCALE " + Triple(furn.scale, 3) + "\n\n";
  for (const FurnPart& part : furn.parts) {
    // The leading underscore and the colon belong to the file format and are not part of
    // part.name.
    text += "_" + part.name + ":\tSCALE " + Triple(part.scale, 3) + "\n";
    if (part.pos) text += "\tPOS " + Triple(*part.pos, 3) + "\n";
    text += "\tSRF " + part.srfName + "\n";
    // Three cases: a colour, a texture map, or no PAINT line when paint is unset. The outer
    // optional is tested before the inner one is reached.
    if (part.paint && part.paint->rgb) {
      const auto& c = *part.paint->rgb;
      text += "\tPAINT RGB " + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "\n";
    } else if (part.paint) {
      text += "\tPAINT " + part.paint->textureMap + "\n";
    }
    text += "\n";
  }
  return Crlf(text);
}

inline std::string EncodeBldg(const BldgFile& bldg) {
  // The "\r\n" here passes through Crlf at the end and becomes CR CR LF, so these line ends must
  // not be tidied to "\n".
  auto object = [](const BldgObject& o) { return "\tOBJECT " + o.srfName + " " + Triple(o.position, 2, ",") + "\r\n"; };
  std::string text = "BUILDING " + bldg.name + "\n";
  if (bldg.hasSoul) text += "\n\tSOUL " + bldg.soulClass + "\n";
  text += "\n";
  for (std::size_t i = 0; i < bldg.vertices.size(); ++i)
    text += "\tVERTEX " + Triple(bldg.vertices[i], 3) + " // " + std::to_string(i) + "\n";
  text += "\n";
  for (const BldgObject& o : bldg.objects) text += object(o);
  for (const BldgRegion& region : bldg.regions) {
    text += "\r\nREGION\t// " + std::to_string(region.number) + "\r\n";
    // Sides come out grouped by kind and keep their order within a kind. A file that mixes the
    // kinds would read well but not encode to its own bytes.
    for (std::int32_t kind : {kBldgExterior, kBldgInterior, kBldgPortal}) {
      for (const BldgSide& side : region.sides) {
        if (side.kind != kind) continue;
        const auto& c = side.corners;
        const std::string corners = std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) +
                                    ", " + std::to_string(c[3]);
        if (kind == kBldgPortal) text += "\tPORTAL " + corners + "\n";
        else
          text += std::string(kind == kBldgExterior ? "\tESIDE " : "\tISIDE ") + corners + " \t//" + side.direction +
                  " (" + side.meshName + ")\n";
      }
      // Written even when the region has no side of that kind, so a region without sides is
      // followed by two empty lines.
      if (kind != kBldgPortal) text += "\n";
    }
    for (const BldgObject& o : region.objects) text += object(o);
  }
  return Crlf(text);
}

}  // namespace brix::test
