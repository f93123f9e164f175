#include "scene/gltf/gltf_texture_transform.h"

#include <cmath>
#include <cstddef>

namespace brix {
namespace {

// The finite numbers of an array of n under key, or false.
bool Numbers(const tinygltf::Value& object, const char* key, std::size_t n, double* out) {
  if (!object.Has(key)) return true;
  const tinygltf::Value& value = object.Get(key);
  if (n == 1) {
    if (!value.IsNumber() || !std::isfinite(value.GetNumberAsDouble())) return false;
    out[0] = value.GetNumberAsDouble();
    return true;
  }
  if (!value.IsArray() || value.ArrayLen() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const tinygltf::Value& item = value.Get(int(i));
    if (!item.IsNumber() || !std::isfinite(item.GetNumberAsDouble())) return false;
    out[i] = item.GetNumberAsDouble();
  }
  return true;
}

}  // namespace

TexCoordTransform BaseColourTransform(const tinygltf::Model& model, int material) {
  TexCoordTransform t;
  if (material < 0 || std::size_t(material) >= model.materials.size()) return t;
  const tinygltf::TextureInfo& info = model.materials[std::size_t(material)].pbrMetallicRoughness.baseColorTexture;
  if (info.index < 0) return t;
  auto found = info.extensions.find("KHR_texture_transform");
  if (found == info.extensions.end() || !found->second.IsObject()) return t;
  const tinygltf::Value& e = found->second;
  double offset[2] = {0, 0}, scale[2] = {1, 1}, rotation = 0, texCoord = 0;
  if (!Numbers(e, "offset", 2, offset) || !Numbers(e, "scale", 2, scale) || !Numbers(e, "rotation", 1, &rotation) ||
      !Numbers(e, "texCoord", 1, &texCoord) || !(texCoord >= 0) || texCoord > 255 || texCoord != std::floor(texCoord))
    return t;
  // Translation times rotation times scale.
  const double c = std::cos(rotation), s = std::sin(rotation);
  t.any = true;
  t.texCoord = int(texCoord);
  t.m = {c * scale[0], s * scale[1], offset[0], -s * scale[0], c * scale[1], offset[1]};
  return t;
}

void Apply(const TexCoordTransform& t, double& u, double& v) {
  const double tu = t.m[0] * u + t.m[1] * v + t.m[2];
  const double tv = t.m[3] * u + t.m[4] * v + t.m[5];
  u = tu;
  v = tv;
}

}  // namespace brix
