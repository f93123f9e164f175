#include "writers/finite_values.h"

#include <cmath>

#include "common/display_text.h"
#include "common/run_context.h"

namespace brix {

float FiniteCheck::operator()(float value, std::string_view mesh) {
  if (!failed && !std::isfinite(value)) {
    failed = true;
    meshName = mesh;
  }
  return value;
}

void FiniteCheck::operator()(const Vector3& value, std::string_view mesh) {
  (*this)(value.x, mesh);
  (*this)(value.y, mesh);
  (*this)(value.z, mesh);
}

std::string NotFiniteText(std::string_view meshName, std::string_view path) {
  return "Mesh '" + DisplayText(meshName) + "' has a value beyond the range of single precision: '" +
         DisplayText(path) + "' is not written";
}

void LogNotFinite(const RunContext& run, std::string_view meshName, std::string_view path) {
  AppendLog(run, NotFiniteText(meshName, path) + "\r\n");
}

}  // namespace brix
