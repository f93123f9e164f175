#include "writers/uni_writer.h"

#include <cmath>

#include "common/number_format.h"
#include "common/output_file.h"

namespace brix {
namespace {

// " x y z" with two decimals each.
std::string Triple(float x, float y, float z) {
  return " " + Format2(x) + " " + Format2(y) + " " + Format2(z);
}

std::string AbsDifference(const Vector3& a, const Vector3& b, FiniteCheck& check, std::string_view mesh) {
  const Vector3 d{std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)};
  check(d, mesh);
  return Triple(d.x, d.y, d.z);
}

}  // namespace

std::string FormatTemplate(std::string_view baseName, const std::vector<const PolyMesh*>& parts,
                           const std::vector<TemplateJoint>& joints, FiniteCheck* check) {
  FiniteCheck unchecked;
  FiniteCheck& finite = check ? *check : unchecked;
  std::string text = "TEMPLATE " + std::string(baseName) + "\n\n";
  for (const PolyMesh* part : parts) {
    text += "PART " + part->name + "\n";
    text += "\tDIM" + AbsDifference(part->boundsMax, part->boundsMin, finite, part->name) + "\n";
    text += "\tORIGIN" + AbsDifference(part->origin, part->boundsMin, finite, part->name) + "\n";
    text += "\n";
  }
  for (const TemplateJoint& joint : joints) {
    const JointDesc* desc = joint.desc;
    text += "\nJOINT " + (desc ? desc->jointName : joint.parentName + "_" + joint.childName) + "\n";
    finite(joint.offset, joint.childName);
    text += "\tFROM " + joint.parentName + Triple(joint.offset.x, joint.offset.y, joint.offset.z) + "\n";
    if (desc) {
      text += std::string("\tAXES ") + (desc->negateX ? "-" : "") + "X " + (desc->negateY ? "-" : "") + "Y " +
              (desc->negateZ ? "-" : "") + "Z\n";
      text += "\tRANGE";
      for (int k = 0; k < 6; k += 2) text += " " + Format2(desc->ranges[k]) + "," + Format2(desc->ranges[k + 1]);
      text += "\n";
    } else {
      text += "\tAXES X, Y, Z\n";
    }
    text += "\tTO " + joint.childName + " 0 0 0\n";
  }
  return text;
}

Status WriteTemplate(const RunContext& run, const std::string& path, std::string_view baseName, const std::vector<const PolyMesh*>& parts,
                     const std::vector<TemplateJoint>& joints) {
  FiniteCheck check;
  const std::string text = FormatTemplate(baseName, parts, joints, &check);
  if (check.failed) {
    LogNotFinite(run, check.meshName, path);
    return E_FAIL;
  }
  return ShowFileFailure(run, WriteWholeFile(run, path, text, FileMode::Text));
}

}  // namespace brix
