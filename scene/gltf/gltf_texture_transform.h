// KHR_texture_transform of a material's base colour texture: the set of
// texture coordinates it reads and the offset, rotation and scale applied to
// them, in glTF's frame (v from the top).
#pragma once

#include <array>

#include "scene/gltf/tinygltf.h"

namespace brix {

struct TexCoordTransform {
  bool any = false;  // false: the coordinates are read as they are
  int texCoord = 0;  // the set the transform names, else 0
  // u' = m[0] u + m[1] v + m[2], v' = m[3] u + m[4] v + m[5].
  std::array<double, 6> m = {1, 0, 0, 0, 1, 0};
};

// The transform of material index's base colour texture (none for a
// material or texture without one, or with a transform that is not sound).
TexCoordTransform BaseColourTransform(const tinygltf::Model& model, int material);

// (u, v) transformed.
void Apply(const TexCoordTransform& t, double& u, double& v);

}  // namespace brix
