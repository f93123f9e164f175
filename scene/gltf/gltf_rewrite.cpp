#include "scene/gltf/gltf_rewrite.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "common/bytes.h"

namespace brix {
namespace {

constexpr const char* kDraco = "KHR_draco_mesh_compression";

// A meshopt fallback buffer: no URI, no data of its own.
bool IsFallback(const nlohmann::json& buffer) {
  if (!buffer.is_object() || buffer.contains("uri")) return false;
  auto extensions = buffer.find("extensions");
  if (extensions == buffer.end() || !extensions->is_object()) return false;
  for (const char* name : {"EXT_meshopt_compression", "KHR_meshopt_compression"}) {
    auto e = extensions->find(name);
    if (e != extensions->end() && e->is_object()) {
      auto fallback = e->find("fallback");
      if (fallback != e->end() && fallback->is_boolean() && fallback->get<bool>()) return true;
    }
  }
  return false;
}

// Each fallback buffer as one byte, never read: every view on it is decoded
// from its stream instead.
bool ReplaceFallbacks(nlohmann::json& root) {
  auto buffers = root.find("buffers");
  if (buffers == root.end() || !buffers->is_array()) return false;
  bool any = false;
  for (nlohmann::json& buffer : *buffers)
    if (IsFallback(buffer)) {
      buffer["byteLength"] = 1;
      buffer["uri"] = "data:application/octet-stream;base64,AA==";
      any = true;
    }
  return any;
}

// tinygltf wants a buffer view on every index accessor, which a Draco
// primitive's need not have: it is given the stream's view, never read.
bool GiveDracoIndexesAView(nlohmann::json& root) {
  auto meshes = root.find("meshes");
  auto accessors = root.find("accessors");
  if (meshes == root.end() || !meshes->is_array() || accessors == root.end() || !accessors->is_array()) return false;
  bool any = false;
  for (nlohmann::json& mesh : *meshes) {
    if (!mesh.is_object() || !mesh.contains("primitives") || !mesh["primitives"].is_array()) continue;
    for (nlohmann::json& primitive : mesh["primitives"]) {
      if (!primitive.is_object() || !primitive.contains("indices") || !primitive["indices"].is_number_unsigned() ||
          !primitive.contains("extensions") || !primitive["extensions"].is_object())
        continue;
      auto draco = primitive["extensions"].find(kDraco);
      if (draco == primitive["extensions"].end() || !draco->is_object() || !draco->contains("bufferView")) continue;
      const std::size_t index = primitive["indices"].get<std::size_t>();
      if (index >= accessors->size() || !(*accessors)[index].is_object() || (*accessors)[index].contains("bufferView"))
        continue;
      (*accessors)[index]["bufferView"] = (*draco)["bufferView"];
      any = true;
    }
  }
  return any;
}

}  // namespace

bool RewriteCompressedGltf(std::string_view bytes, bool binary, std::string& replaced) {
  std::string_view json = bytes;
  std::size_t jsonEnd = bytes.size();
  if (binary) {
    // Header, then the JSON chunk's length and type.
    if (bytes.size() < 20) return false;
    const std::size_t length = LoadU32LE(bytes.data() + 12);
    if (length > bytes.size() - 20) return false;
    json = bytes.substr(20, length);
    jsonEnd = 20 + length;
  }
  if (json.find("fallback") == std::string_view::npos && json.find(kDraco) == std::string_view::npos) return false;
  nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (!root.is_object()) return false;
  const bool fallbacks = ReplaceFallbacks(root), draco = GiveDracoIndexesAView(root);
  if (!fallbacks && !draco) return false;
  std::string text = root.dump();
  if (!binary) {
    replaced = std::move(text);
    return true;
  }
  while (text.size() % 4) text += ' ';
  const std::string_view rest = bytes.substr(jsonEnd);
  if (text.size() > std::numeric_limits<std::uint32_t>::max() - 20 - rest.size()) return false;
  replaced.assign(20, '\0');
  replaced.replace(0, 8, bytes.substr(0, 8));  // magic and version
  StoreU32LE(replaced.data() + 8, std::uint32_t(20 + text.size() + rest.size()));
  StoreU32LE(replaced.data() + 12, std::uint32_t(text.size()));
  replaced.replace(16, 4, bytes.substr(16, 4));  // "JSON"
  replaced += text;
  replaced += rest;
  return true;
}

}  // namespace brix
