// The engine reads every number of its files as a single-precision float and
// cannot load an infinity or a NaN: a file that would hold one is not written.
#pragma once

#include <string>
#include <string_view>

#include "common/run_context.h"
#include "scene/vector3.h"

namespace brix {

// Notes the first mesh that gives a value not finite in single precision.
struct FiniteCheck {
  std::string meshName;
  bool failed = false;

  float operator()(float value, std::string_view mesh);
  void operator()(const Vector3& value, std::string_view mesh);
};

// "Mesh '%s' has a value beyond the range of single precision: '%s' is not
// written", with the name and the path shown escaped.
void LogNotFinite(const RunContext& run, std::string_view meshName, std::string_view path);
// The same line without its end.
std::string NotFiniteText(std::string_view meshName, std::string_view path);

}  // namespace brix
