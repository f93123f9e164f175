#include "app/dialogs/joint_info_text.h"

namespace brix::gui {
namespace {

// The length of the well-formed UTF-8 sequence at text[i] (no overlong
// forms, no surrogates, nothing past U+10FFFF), or 0.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - i < length) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return length;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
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
    const std::size_t length = SequenceLength(source, i);
    const auto lead = static_cast<unsigned char>(source[i]);
    if (length == 1) {
      bytes += source[i];
    } else if (length == 2 && lead <= 0xC3) {
      bytes += static_cast<char>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(source[i + 1]) & 0x3F));
    } else {
      bytes += '?';
    }
    i += length == 0 ? 1 : length;
  }
  return bytes;
}

}  // namespace brix::gui
