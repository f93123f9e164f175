#include "scene/gltf/gltf_buffers.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

#include "common/bytes.h"
#include "scene/local_files.h"

namespace brix {
namespace {

// What a held buffer becomes for tinygltf: one byte it decodes itself.
constexpr const char* kStandIn = "data:application/octet-stream;base64,AA==";

// Where a .glb's binary chunk lies, by the rules tinygltf reads it with,
// its data also within the file's bytes. False for a layout it refuses.
bool BinaryChunk(std::string_view bytes, std::size_t& jsonEnd, std::size_t& offset, std::size_t& size) {
  if (bytes.size() < 20 || bytes.substr(0, 4) != "glTF") return false;
  const std::uint64_t length = LoadU32LE(bytes.data() + 8), jsonLength = LoadU32LE(bytes.data() + 12);
  const std::uint64_t headerAndJson = 20 + jsonLength;
  if (headerAndJson > bytes.size() || jsonLength < 1 || length > bytes.size() || headerAndJson > length ||
      bytes.substr(16, 4) != "JSON")
    return false;
  jsonEnd = std::size_t(headerAndJson);
  offset = size = 0;
  if (headerAndJson == length) return true;  // no binary chunk
  if (headerAndJson + 12 > length) return false;
  const std::uint64_t chunkLength = LoadU32LE(bytes.data() + headerAndJson);
  if (chunkLength < 4 || chunkLength % 4 != 0 || chunkLength + headerAndJson > length ||
      bytes.substr(std::size_t(headerAndJson) + 4, 4) != std::string_view("BIN\0", 4))
    return false;
  if (headerAndJson + 8 + chunkLength > bytes.size()) return false;
  offset = std::size_t(headerAndJson) + 8;
  size = std::size_t(chunkLength);
  return true;
}

// A URI that tinygltf takes, unchanged, as a file's name.
bool PlainFileName(const std::string& uri) {
  return uri.find_first_of("%+") == std::string::npos && IsLocalFileName(uri);
}

}  // namespace

bool PlanGltfBuffers(std::string_view bytes, bool binary, GltfBufferPlan& plan) {
  plan = GltfBufferPlan{};
  std::string_view json = bytes;
  std::size_t jsonEnd = 0, chunkOffset = 0, chunkSize = 0;
  if (binary) {
    if (!BinaryChunk(bytes, jsonEnd, chunkOffset, chunkSize)) return false;
    json = bytes.substr(20, jsonEnd - 20);
  }
  nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (!root.is_object()) return false;
  const auto buffers = root.find("buffers");
  if (buffers == root.end() || !buffers->is_array() || buffers->empty()) return false;
  // tinygltf hands an image's buffer view to the image loader as it parses.
  const auto images = root.find("images");
  if (images != root.end()) {
    if (!images->is_array()) return false;
    for (const nlohmann::json& image : *images)
      if (!image.is_object() || image.contains("bufferView")) return false;
  }
  bool any = false;
  for (nlohmann::json& buffer : *buffers) {
    GltfBufferPlan::Held held;
    if (!buffer.is_object()) return false;
    const auto length = buffer.find("byteLength");
    const auto uri = buffer.find("uri");
    if (length == buffer.end() || !length->is_number_unsigned() || (uri != buffer.end() && !uri->is_string()))
      return false;
    const std::uint64_t byteLength = length->get<std::uint64_t>();
    const std::string name = uri != buffer.end() ? uri->get<std::string>() : std::string();
    if (name.rfind("data:", 0) == 0) {
      plan.buffers.push_back(held);
      continue;
    }
    if (byteLength < 1 || byteLength > std::numeric_limits<std::size_t>::max()) return false;
    if (!name.empty()) {
      if (!PlainFileName(name)) return false;
      held.source = GltfBufferPlan::Source::File;
      held.file = name;
    } else {
      if (!binary || chunkSize == 0 || byteLength > chunkSize) return false;
      held.source = GltfBufferPlan::Source::Binary;
      held.offset = chunkOffset;
    }
    held.length = std::size_t(byteLength);
    buffer["byteLength"] = 1;
    buffer["uri"] = kStandIn;
    plan.buffers.push_back(std::move(held));
    any = true;
  }
  if (!any) return false;
  std::string text;
  try {
    text = root.dump();
  } catch (const nlohmann::json::exception&) {
    return false;  // text that is no UTF-8: tinygltf reads the document as it is
  }
  if (!binary) {
    plan.document = std::move(text);
    return true;
  }
  // A .glb of the header and the JSON chunk alone: no buffer reads the
  // binary chunk any more.
  while (text.size() % 4) text += ' ';
  if (text.size() > std::numeric_limits<std::uint32_t>::max() - 20) return false;
  plan.document.assign(20, '\0');
  plan.document.replace(0, 8, bytes.substr(0, 8));  // magic and version
  StoreU32LE(plan.document.data() + 8, std::uint32_t(20 + text.size()));
  StoreU32LE(plan.document.data() + 12, std::uint32_t(text.size()));
  plan.document.replace(16, 4, "JSON");
  plan.document += text;
  return true;
}

}  // namespace brix
