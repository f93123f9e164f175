// JointInfo.txt as the Joint Info Editor shows it: read with each CR LF as
// one line break, written back with each line break as CR LF. A file that is
// not UTF-8 is taken byte for byte (Latin-1) so that saving keeps every byte.
#pragma once

#include <string>
#include <string_view>

namespace brix::gui {

struct JointInfoText {
  std::string text;     // UTF-8, line breaks as "\n"
  bool latin1 = false;  // the file was not UTF-8
};

// The bytes of the file after the CR LF translation, decoded. A UTF-8 file's
// leading byte-order mark is dropped.
JointInfoText DecodeJointInfo(std::string_view fileBytes);

// The editor's text in the file's encoding, line breaks still "\n" (the
// text-mode writer stores them as CR LF). In a Latin-1 file a character
// beyond Latin-1 becomes "?".
std::string EncodeJointInfo(const JointInfoText& text);

}  // namespace brix::gui
