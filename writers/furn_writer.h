// The .Furn text file: the object's name and soul, the seat, the box scale
// and one entry per part with its scale, position, surface and paint.
#pragma once

#include <string>
#include <vector>

#include "common/run_context.h"
#include "scene/poly_mesh.h"
#include "scene/scene.h"
#include "writers/finite_values.h"

namespace brix {

struct FurnContents {
  std::string objectName;
  std::string soulClass;
  const PolyMesh* box = nullptr;       // bounds computed; none: a box of 100 at (50, 50, 50)
  const PolyMesh* sit = nullptr;       // bounds and sitSides set; none: no seat
  std::vector<const PolyMesh*> parts;  // in mesh order, bounds and srfName set
};

// True when the box's extent on some axis is below 0.001, where a mesh counts
// as flat: every part's SCALE and POS divide by the box extent, so such a box
// would put infinite or undefined numbers into the file.
bool IsFlatBox(const PolyMesh& box);

// The file's text before the text-mode translation. Paints are looked up in
// the scene by each part's material name; a texture map name holding a
// control character is refused with a message, leaves its PAINT line out and
// sets *refused. check, when given, notes the first mesh that gives a value
// not finite in single precision.
std::string FurnText(const RunContext& run, const FurnContents& contents, const Scene& scene, bool* refused = nullptr,
                     FiniteCheck* check = nullptr);

// Writes the text to path through a temporary file. Fails with the file's
// error when it cannot be created or writing it failed, which the caller
// shows (ShowFileFailure); with a Refused error when a texture map name was
// refused (the file is written without it); with NotWritten
// (writers/file_limits_check.h), after a log line and with no file, when a
// value is not finite or the file is beyond the limits.
Outcome WriteFurn(const RunContext& run, const std::string& path, const FurnContents& contents, const Scene& scene);

}  // namespace brix
