#include "scene/content_tests.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/bytes.h"
#include "scene/3ds/3ds_chunk_ids.h"
#include "scene/text_encoding.h"

namespace brix {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Text without NUL or other control bytes but tabs and line ends, as far
// as the first 4 KiB tell.
bool LooksLikeText(std::string_view bytes) {
  for (char c : bytes.substr(0, 4096)) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && !IsBlank(c)) return false;
  }
  return true;
}

// The first line that is neither blank nor a comment starts with a
// statement of the OBJ format.
bool StartsWithObjStatement(std::string_view bytes) {
  static constexpr std::string_view kStatements[] = {"v", "vt", "vn", "vp", "f",      "l",
                                                     "p", "o",  "g",  "s",  "mtllib", "usemtl"};
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    line.remove_prefix(first);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t wordEnd = line.find_first_of(" \t");
    if (wordEnd == std::string_view::npos) return false;
    for (std::string_view statement : kStatements)
      if (line.substr(0, wordEnd) == statement) return true;
    return false;
  }
  return false;
}

// The first statement of UTF-16 text with its byte order mark, as far as
// its first 4 KiB tell, is an OBJ statement.
bool IsUtf16Obj(std::string_view bytes) {
  const TextEncoding encoding = EncodingByBom(bytes);
  if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE) return false;
  const std::size_t head = std::min<std::size_t>(bytes.size() - 2, 4096) & ~std::size_t(1);
  // A character cut by the 4 KiB bound only ends the decoded start early.
  const std::string text = Utf16ToUtf8Start(bytes.substr(2, head), encoding == TextEncoding::Utf16BE);
  return LooksLikeText(text) && StartsWithObjStatement(text);
}

bool StartsWithAfterBlanks(std::string_view text, std::string_view prefix) {
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  return text.substr(first, prefix.size()) == prefix;
}

// ASCII FBX: its header comment ("; FBX 7.4.0 project file") or, where
// the comment is gone, its header record within the first 4 KiB.
bool IsAsciiFbx(std::string_view text) {
  const std::string_view head = text.substr(0, 4096);
  if (!LooksLikeText(head)) return false;
  return StartsWithAfterBlanks(head, "; FBX") || head.find("FBXHeaderExtension:") != std::string_view::npos;
}

// Collada: an XML document whose root element, within the first 4 KiB, is
// <COLLADA>; in UTF-8, or in UTF-16 with its byte order mark.
bool IsCollada(std::string_view bytes) {
  std::string decoded;
  std::string_view head = bytes.substr(0, 4096);
  const TextEncoding encoding = EncodingByBom(bytes);
  if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
    const std::size_t size = std::min<std::size_t>(bytes.size() - 2, 8192) & ~std::size_t(1);
    decoded = Utf16ToUtf8Start(bytes.substr(2, size), encoding == TextEncoding::Utf16BE);
    head = decoded;
  }
  return StartsWithAfterBlanks(head, "<") && LooksLikeText(head) && head.find("<COLLADA") != std::string_view::npos;
}

// The text after a UTF-8 byte order mark, or all of bytes.
std::string_view WithoutUtf8Bom(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

}  // namespace

SceneFormat ThreeDsSignature(std::string_view bytes) {
  if (bytes.size() >= 2 && id::IsSceneTopChunk(LoadU16LE(bytes.data()))) return SceneFormat::ThreeDs;
  return SceneFormat::Unknown;
}

SceneFormat GlbSignature(std::string_view bytes) {
  return bytes.substr(0, 4) == "glTF" ? SceneFormat::GltfBinary : SceneFormat::Unknown;
}

SceneFormat GltfJsonSyntax(std::string_view bytes) {
  const std::string_view text = WithoutUtf8Bom(bytes);
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  return first < text.size() && text[first] == '{' ? SceneFormat::Gltf : SceneFormat::Unknown;
}

SceneFormat ObjStatements(std::string_view bytes) {
  const std::string_view text = WithoutUtf8Bom(bytes);
  if (LooksLikeText(text) && StartsWithObjStatement(text.substr(0, 4096))) return SceneFormat::Obj;
  return IsUtf16Obj(bytes) ? SceneFormat::Obj : SceneFormat::Unknown;
}

SceneFormat FbxSignature(std::string_view bytes) {
  if (bytes.substr(0, 18) == "Kaydara FBX Binary" || IsAsciiFbx(WithoutUtf8Bom(bytes))) return SceneFormat::Fbx;
  return SceneFormat::Unknown;
}

SceneFormat ColladaSignature(std::string_view bytes) {
  return IsCollada(WithoutUtf8Bom(bytes)) || IsCollada(bytes) ? SceneFormat::Collada : SceneFormat::Unknown;
}

std::string_view UnreadSceneFormat(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, 4096);
  if (head.substr(0, 4) == "ply\n" || head.substr(0, 5) == "ply\r\n") return "PLY";
  if (head.substr(0, 6) == "solid " && head.find("facet") != std::string_view::npos) return "STL";
  if (head.substr(0, 4) == "PK\x03\x04" && head.find("3D/3dmodel.model") != std::string_view::npos) return "3MF";
  if (head.substr(0, 4) == "FORM" &&
      (head.substr(8, 4) == "LWO2" || head.substr(8, 4) == "LWOB" || head.substr(8, 4) == "LXOB"))
    return "LightWave";
  if (head.substr(0, 4) == "xof ") return "DirectX";
  if (StartsWithAfterBlanks(head, "<") && LooksLikeText(head) && head.find("<COLLADA") == std::string_view::npos &&
      (head.find("<mesh>") != std::string_view::npos || head.find("<sharedgeometry") != std::string_view::npos ||
       head.find("<submeshes") != std::string_view::npos))
    return "Ogre XML";
  return {};
}

}  // namespace brix
