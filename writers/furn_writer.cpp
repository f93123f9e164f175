#include "writers/furn_writer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/number_format.h"
#include "common/output_file.h"
#include "formats/furn_format.h"
#include "writers/scene_names.h"
#include "writers/file_limits_check.h"

namespace brix {
namespace {

namespace fmt = furn_format;

// "KEYWORD rest\n"
std::string Line(const char* keyword, std::string_view rest) {
  return std::string(keyword) + " " + std::string(rest) + "\n";
}

// "<tab>KEYWORD rest\n", a line of a part entry.
std::string EntryLine(const char* keyword, std::string_view rest) { return "\t" + Line(keyword, rest); }

// "MEMBER NAME := VALUE\n"
std::string MemberLine(const char* name, std::string_view value) {
  return Line(fmt::kMember, std::string(name) + " " + fmt::kAssign + " " + std::string(value));
}

// Box extent and midpoint in single precision, as the engine computes them.
struct BoxValues {
  Vector3 extent;
  Vector3 mid;
};

BoxValues BoxOf(const PolyMesh* box) {
  if (!box) return {{100, 100, 100}, {50, 50, 50}};
  BoxValues v;
  v.extent = {std::fabs(box->boundsMax.x - box->boundsMin.x), std::fabs(box->boundsMax.y - box->boundsMin.y),
              std::fabs(box->boundsMax.z - box->boundsMin.z)};
  v.mid = {v.extent.x * 0.5f + box->boundsMin.x, v.extent.y * 0.5f + box->boundsMin.y,
           v.extent.z * 0.5f + box->boundsMin.z};
  return v;
}

// Below this extent an axis is flat, as for NormalizeToBox.
constexpr float kFlatExtent = 0.001f;

std::string Triple3(float a, float b, float c) { return Format3(a) + " " + Format3(b) + " " + Format3(c); }

void AppendSeat(std::string& out, const PolyMesh& s, const Vector3& m, FiniteCheck& finite) {
  out += MemberLine(fmt::kSit, fmt::kTrue);
  out += MemberLine(fmt::kSides, fmt::kQuote + s.sitSides + fmt::kQuote);
  // The height, then the footprint's corners (max x, min z), (min x, min z),
  // (min x, max z), (max x, max z), each as the box midpoint minus the corner.
  const float numbers[] = {m.y - s.boundsMax.y, m.x - s.boundsMax.x, m.z - s.boundsMin.z,
                           m.x - s.boundsMin.x, m.z - s.boundsMin.z, m.x - s.boundsMin.x,
                           m.z - s.boundsMax.z, m.x - s.boundsMax.x, m.z - s.boundsMax.z};
  static_assert(std::size(numbers) == std::size(fmt::kSeatNumbers));
  for (std::size_t k = 0; k < std::size(numbers); ++k)
    out += MemberLine(fmt::kSeatNumbers[k], Format2(finite(numbers[k], s.name)));
}

// refused: set when the texture map's name could not be written.
void AppendPaint(const RunContext& run, std::string& out, const PolyMesh& part, const Scene& scene, bool& refused) {
  if (part.materialName.empty()) return;
  SourceMaterialPtr material;
  if (!GetMaterial(scene, part.materialName, material) || !material) return;
  if (!material->textureMap.empty()) {
    // The map's name comes from the scene: one that would break the line
    // leaves the PAINT line out. It may name a folder ("maps\oak.bmp"): it is
    // only quoted, never made a path here.
    if (!AcceptSceneText(run, material->textureMap, "texture map")) {
      refused = true;
      return;
    }
    out += EntryLine(fmt::kPaint, material->textureMap);
    return;
  }
  // Each component times the top of the range, cut toward zero.
  const float top = float(fmt::kMaxColour);
  out += EntryLine(fmt::kPaint, std::string(fmt::kRgb) + " " + FormatInt(std::int64_t(material->diffuse[0] * top)) +
                                    fmt::kColourSeparator + FormatInt(std::int64_t(material->diffuse[1] * top)) +
                                    fmt::kColourSeparator + FormatInt(std::int64_t(material->diffuse[2] * top)));
}

// -100 dx / Ex (sign -1) or 100 dy / Ey as the engine computes it; when that
// overflows single precision on the way, in double precision from the
// centres, which only fails where the result itself is beyond the range.
float Hundredths(float sign, float d, float centre, float mid, float extent) {
  const float value = sign * 100.0f * d / extent;
  if (std::isfinite(value)) return value;
  return float(double(sign) * 100.0 * (double(centre) - double(mid)) / double(extent));
}

void AppendEntry(const RunContext& run, std::string& out, const PolyMesh& part, const BoxValues& box,
                 const Scene& scene, bool& refused, FiniteCheck& finite) {
  const Vector3& lo = part.boundsMin;
  const Vector3& hi = part.boundsMax;
  const Vector3 extent{std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y), std::fabs(hi.z - lo.z)};
  const Vector3 centre{extent.x * 0.5f + lo.x, extent.y * 0.5f + lo.y, extent.z * 0.5f + lo.z};
  const Vector3 d{centre.x - box.mid.x, centre.y - box.mid.y, centre.z - box.mid.z};
  const Vector3& e = box.extent;

  out += fmt::kPartStart + part.name + fmt::kPartNameEnd;
  const Vector3 scale{extent.x / e.x, extent.y / e.y, extent.z / e.z};
  finite(scale, part.name);
  out += EntryLine(fmt::kScale, Triple3(scale.x, scale.y, scale.z));
  // Whether the part sits 1 or more from the midpoint is decided on the exact
  // difference of the two centres: in single precision 0.99999997 can round up
  // to 1. The line itself prints the single-precision offsets.
  auto apart = [](float a, float b) { return std::fabs(double(a) - double(b)) >= 1.0; };
  if (apart(centre.x, box.mid.x) || apart(centre.y, box.mid.y) || apart(centre.z, box.mid.z)) {
    const Vector3 pos{Hundredths(-1.0f, d.x, centre.x, box.mid.x, e.x), Hundredths(1.0f, d.y, centre.y, box.mid.y, e.y),
                      Hundredths(1.0f, d.z, centre.z, box.mid.z, e.z)};
    finite(pos, part.name);
    out += EntryLine(fmt::kPos, Triple3(pos.x, pos.y, pos.z));
  }
  out += EntryLine(fmt::kSrf, part.srfName);
  AppendPaint(run, out, part, scene, refused);
  out += "\n";
}

}  // namespace

bool IsFlatBox(const PolyMesh& box) {
  const Vector3 e = BoxOf(&box).extent;
  return e.x < kFlatExtent || e.y < kFlatExtent || e.z < kFlatExtent;
}

std::string FurnText(const RunContext& run, const FurnContents& contents, const Scene& scene, bool* refused,
                     FiniteCheck* check) {
  bool anyRefused = false;
  FiniteCheck unchecked;
  FiniteCheck& finite = check ? *check : unchecked;
  const BoxValues box = BoxOf(contents.box);
  if (contents.box) finite(box.extent, contents.box->name);
  std::string out = Line(fmt::kAsm, contents.objectName) + Line(fmt::kCategory, fmt::kFurnitureCategory);
  out += Line(fmt::kSoul, contents.soulClass);
  if (contents.sit) AppendSeat(out, *contents.sit, box.mid, finite);
  const Vector3& e = box.extent;
  out += Line(fmt::kScale, Triple3(fmt::kBoxScale * e.x, fmt::kBoxScale * e.y, fmt::kBoxScale * e.z)) + "\n";
  for (const PolyMesh* part : contents.parts) AppendEntry(run, out, *part, box, scene, anyRefused, finite);
  if (refused) *refused = anyRefused;
  return out;
}

Outcome WriteFurn(const RunContext& run, const std::string& path, const FurnContents& contents, const Scene& scene) {
  OutputFile file;
  if (Outcome opened = file.Open(run, path, FileMode::Text); !opened) return opened;
  bool refused = false;
  FiniteCheck check;
  const std::string text = FurnText(run, contents, scene, &refused, &check);
  if (check.failed) {
    file.Discard();
    LogNotFinite(run, check.meshName, path);
    return NotWritten(path);
  }
  // Each line end is stored as CR LF.
  const std::size_t lineEnds = std::size_t(std::count(text.begin(), text.end(), '\n'));
  if (!WithinFileLimits(run, path, text.size() + lineEnds, CountTextLines(text))) {
    file.Discard();
    return NotWritten(path);
  }
  file.Write(text);
  Outcome committed = file.Commit();
  if (!committed || !refused) return committed;
  return Error::At(ErrorKind::Refused, path, "a texture map name was refused");
}

}  // namespace brix
