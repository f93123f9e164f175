#include "app/dialogs/joint_info_text.h"

#include "common/display_text.h"

namespace brix::gui {
namespace {

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t codePoint = 0;
    const std::size_t length = Utf8SequenceAt(text, i, codePoint);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace

JointInfoText DecodeJointInfo(std::string_view fileBytes) {
  std::string bytes;
  bytes.reserve(fileBytes.size());
  for (std::size_t i = 0; i < fileBytes.size(); ++i) {
    if (fileBytes[i] == '\r' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n') continue;
    bytes += fileBytes[i];
  }
  JointInfoText result;
  if (IsUtf8(bytes)) {
    if (std::string_view(bytes).starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    result.text = std::move(bytes);
    return result;
  }
  result.latin1 = true;
  result.text.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      result.text += c;
    } else {
      result.text += static_cast<char>(0xC0 | (byte >> 6));
      result.text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return result;
}

std::string EncodeJointInfo(const JointInfoText& text) {
  if (!text.latin1) return text.text;
  std::string bytes;
  bytes.reserve(text.text.size());
  const std::string_view source = text.text;
  for (std::size_t i = 0; i < source.size();) {
    std::uint32_t codePoint = 0;
    const std::size_t length = Utf8SequenceAt(source, i, codePoint);
    bytes += length != 0 && codePoint <= 0xFF ? static_cast<char>(codePoint) : '?';
    i += length == 0 ? 1 : length;
  }
  return bytes;
}

}  // namespace brix::gui
