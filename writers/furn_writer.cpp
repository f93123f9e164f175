#include "writers/furn_writer.h"

#include <cmath>

#include "common/number_format.h"
#include "common/output_file.h"
#include "writers/scene_names.h"

namespace brix {
namespace {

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

std::string Triple3(float a, float b, float c) {
  return Format3(a) + " " + Format3(b) + " " + Format3(c);
}

void AppendSeat(std::string& out, const PolyMesh& s, const Vector3& m, FiniteCheck& finite) {
  auto member = [&](const char* name, float value) {
    out += "MEMBER ";
    out += name;
    out += " := " + Format2(finite(value, s.name)) + "\n";
  };
  out += "MEMBER m_fSit := TRUE\n";
  out += "MEMBER m_sSides := \"" + s.sitSides + "\"\n";
  member("m_dY", m.y - s.boundsMax.y);
  // The footprint's corners (max x, min z), (min x, min z), (min x, max z),
  // (max x, max z), each as the box midpoint minus the corner.
  member("m_dX0", m.x - s.boundsMax.x);
  member("m_dZ0", m.z - s.boundsMin.z);
  member("m_dX1", m.x - s.boundsMin.x);
  member("m_dZ1", m.z - s.boundsMin.z);
  member("m_dX2", m.x - s.boundsMin.x);
  member("m_dZ2", m.z - s.boundsMax.z);
  member("m_dX3", m.x - s.boundsMax.x);
  member("m_dZ3", m.z - s.boundsMax.z);
}

// refused: set when the texture map's name could not be written.
void AppendPaint(const RunContext& run, std::string& out, const PolyMesh& part, const Scene& scene, bool& refused) {
  if (part.materialName.empty()) return;
  SourceMaterialPtr material;
  if (GetMaterial(scene, part.materialName, material) != FetchResult::Ok) return;
  if (!material->textureMap.empty()) {
    // The map's name comes from the scene: one that would break the line
    // leaves the PAINT line out. It may name a folder ("maps\oak.bmp"): it is
    // only quoted, never made a path here.
    if (!AcceptSceneText(run, material->textureMap, "texture map")) {
      refused = true;
      return;
    }
    out += "\tPAINT " + material->textureMap + "\n";
    return;
  }
  // Each component times 255, cut toward zero.
  out += "\tPAINT RGB " + FormatInt(std::int64_t(material->diffuse[0] * 255.0f)) + "," +
         FormatInt(std::int64_t(material->diffuse[1] * 255.0f)) + "," +
         FormatInt(std::int64_t(material->diffuse[2] * 255.0f)) + "\n";
}

// -100 dx / Ex (sign -1) or 100 dy / Ey as the engine computes it; when that
// overflows single precision on the way, in double precision from the
// centres, which only fails where the result itself is beyond the range.
float Hundredths(float sign, float d, float centre, float mid, float extent) {
  const float value = sign * 100.0f * d / extent;
  if (std::isfinite(value)) return value;
  return float(double(sign) * 100.0 * (double(centre) - double(mid)) / double(extent));
}

void AppendEntry(const RunContext& run, std::string& out, const PolyMesh& part, const BoxValues& box, const Scene& scene, bool& refused,
                 FiniteCheck& finite) {
  const Vector3& lo = part.boundsMin;
  const Vector3& hi = part.boundsMax;
  const Vector3 extent{std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y), std::fabs(hi.z - lo.z)};
  const Vector3 centre{extent.x * 0.5f + lo.x, extent.y * 0.5f + lo.y, extent.z * 0.5f + lo.z};
  const Vector3 d{centre.x - box.mid.x, centre.y - box.mid.y, centre.z - box.mid.z};
  const Vector3& e = box.extent;

  out += "_" + part.name + ":";
  const Vector3 scale{extent.x / e.x, extent.y / e.y, extent.z / e.z};
  finite(scale, part.name);
  out += "\tSCALE " + Triple3(scale.x, scale.y, scale.z) + "\n";
  // Whether the part sits 1 or more from the midpoint is decided on the exact
  // difference of the two centres: in single precision 0.99999997 can round up
  // to 1. The line itself prints the single-precision offsets.
  auto apart = [](float a, float b) { return std::fabs(double(a) - double(b)) >= 1.0; };
  if (apart(centre.x, box.mid.x) || apart(centre.y, box.mid.y) || apart(centre.z, box.mid.z))
  {
    const Vector3 pos{Hundredths(-1.0f, d.x, centre.x, box.mid.x, e.x), Hundredths(1.0f, d.y, centre.y, box.mid.y, e.y),
                      Hundredths(1.0f, d.z, centre.z, box.mid.z, e.z)};
    finite(pos, part.name);
    out += "\tPOS " + Triple3(pos.x, pos.y, pos.z) + "\n";
  }
  out += "\tSRF " + part.srfName + "\n";
  AppendPaint(run, out, part, scene, refused);
  out += "\n";
}

}  // namespace

bool IsFlatBox(const PolyMesh& box) {
  const Vector3 e = BoxOf(&box).extent;
  return e.x < kFlatExtent || e.y < kFlatExtent || e.z < kFlatExtent;
}

std::string FurnText(const RunContext& run, const FurnContents& contents, const Scene& scene, bool* refused, FiniteCheck* check) {
  bool anyRefused = false;
  FiniteCheck unchecked;
  FiniteCheck& finite = check ? *check : unchecked;
  const BoxValues box = BoxOf(contents.box);
  if (contents.box) finite(box.extent, contents.box->name);
  std::string out = "ASM " + contents.objectName + "\nCAT FUR\n";
  out += "SOUL " + contents.soulClass + "\n";
  if (contents.sit) AppendSeat(out, *contents.sit, box.mid, finite);
  out += "SCALE " + Triple3(0.01f * box.extent.x, 0.01f * box.extent.y, 0.01f * box.extent.z) + "\n\n";
  for (const PolyMesh* part : contents.parts) AppendEntry(run, out, *part, box, scene, anyRefused, finite);
  if (refused) *refused = anyRefused;
  return out;
}

Status WriteFurn(const RunContext& run, const std::string& path, const FurnContents& contents, const Scene& scene) {
  OutputFile file;
  if (Outcome opened = file.Open(run, path, FileMode::Text); !opened) return ShowFileFailure(run, opened);
  bool refused = false;
  FiniteCheck check;
  const std::string text = FurnText(run, contents, scene, &refused, &check);
  if (check.failed) {
    file.Discard();
    LogNotFinite(run, check.meshName, path);
    return E_FAIL;
  }
  file.Write(text);
  const Status status = ShowFileFailure(run, file.Commit());
  return Failed(status) || !refused ? status : E_FAIL;
}

}  // namespace brix
