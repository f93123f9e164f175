// The template UNI file of a figure: its parts with their real sizes and
// joint origins, then the joints between them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/run_context.h"
#include "scene/poly_mesh.h"
#include "writers/finite_values.h"
#include "writers/joint_descs.h"

namespace brix {

struct TemplateJoint {
  std::string parentName;
  std::string childName;
  Vector3 offset;                   // the child's origin minus the parent's
  const JointDesc* desc = nullptr;  // none: a default joint
};

// The file's text with "\n" line ends (the text file stores each as CR LF).
// parts: in mesh order, each with its bounds and origin set. check, when
// given, notes the first part or joint with a value that is not finite.
std::string FormatTemplate(std::string_view baseName, const std::vector<const PolyMesh*>& parts,
                           const std::vector<TemplateJoint>& joints, FiniteCheck* check = nullptr);

// Writes FormatTemplate's text to path as a text file. Fails with
// NotWritten (writers/file_limits_check.h), after a log line and with no
// file, when a value is not finite in single precision (parts wider than
// the float range) or the file is beyond the limits; with the file's error
// when it cannot be created or a write failed (the earlier file of that
// name left as it was), which the caller shows (ShowFileFailure).
Outcome WriteTemplate(const RunContext& run, const std::string& path, std::string_view baseName,
                      const std::vector<const PolyMesh*>& parts, const std::vector<TemplateJoint>& joints);

}  // namespace brix
