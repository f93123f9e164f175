#include "writers/uni_writer.h"

#include <algorithm>
#include <cmath>

#include "common/number_format.h"
#include "common/output_file.h"
#include "formats/uni_format.h"
#include "writers/file_limits_check.h"

namespace brix {
namespace {

namespace fmt = uni_format;

// "KEYWORD rest", a line that opens the file or a block.
std::string Opening(const char* keyword, std::string_view rest) {
  return std::string(keyword) + " " + std::string(rest);
}

// "<tab>KEYWORD", the start of a line inside a block.
std::string Tabbed(const char* keyword) { return std::string("\t") + keyword; }

// " x y z" with two decimals each.
std::string Triple(float x, float y, float z) { return " " + Format2(x) + " " + Format2(y) + " " + Format2(z); }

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
  std::string text = Opening(fmt::kTemplate, baseName) + "\n\n";
  for (const PolyMesh* part : parts) {
    text += Opening(fmt::kPart, part->name) + "\n";
    text += Tabbed(fmt::kDim) + AbsDifference(part->boundsMax, part->boundsMin, finite, part->name) + "\n";
    text += Tabbed(fmt::kOrigin) + AbsDifference(part->origin, part->boundsMin, finite, part->name) + "\n";
    text += "\n";
  }
  for (const TemplateJoint& joint : joints) {
    const JointDesc* desc = joint.desc;
    text += "\n" +
            Opening(fmt::kJoint,
                    desc ? desc->jointName : joint.parentName + fmt::kDefaultJointSeparator + joint.childName) +
            "\n";
    finite(joint.offset, joint.childName);
    text += Tabbed(fmt::kFrom) + " " + joint.parentName + Triple(joint.offset.x, joint.offset.y, joint.offset.z) + "\n";
    text += Tabbed(fmt::kAxes);
    if (desc) {
      const bool negated[] = {desc->negateX, desc->negateY, desc->negateZ};
      for (int k = 0; k < 3; ++k) {
        text += ' ';
        if (negated[k]) text += fmt::kNegated;
        text += fmt::kAxisLetters[k];
      }
      text += "\n" + Tabbed(fmt::kRange);
      for (int k = 0; k < 6; k += 2)
        text += " " + Format2(desc->ranges[k]) + fmt::kRangeSeparator + Format2(desc->ranges[k + 1]);
      text += "\n";
    } else {
      text += std::string(" ") + fmt::kDefaultAxes + "\n";
    }
    text += Tabbed(fmt::kTo) + " " + joint.childName + " " + fmt::kChildOffset + "\n";
  }
  return text;
}

Outcome WriteTemplate(const RunContext& run, const std::string& path, std::string_view baseName,
                      const std::vector<const PolyMesh*>& parts, const std::vector<TemplateJoint>& joints) {
  FiniteCheck check;
  const std::string text = FormatTemplate(baseName, parts, joints, &check);
  if (check.failed) {
    LogNotFinite(run, check.meshName, path);
    return NotWritten(path);
  }
  // Each line end is stored as CR LF.
  const std::size_t lineEnds = std::size_t(std::count(text.begin(), text.end(), '\n'));
  if (!WithinFileLimits(run, path, text.size() + lineEnds, CountTextLines(text))) return NotWritten(path);
  return WriteWholeFile(run, path, text, FileMode::Text);
}

}  // namespace brix
