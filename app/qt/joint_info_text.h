// JointInfo.txt as the editor shows it: read with each CR LF as one line
// break, written back with each line break as CR LF. A file that is not
// UTF-8 is taken byte for byte (Latin-1) so that saving keeps every byte.
#pragma once

#include <QByteArray>
#include <QString>

namespace brix::gui {

struct JointInfoText {
  QString text;         // line breaks as "\n"
  bool latin1 = false;  // the file was not UTF-8
};

// The bytes of the file after the CR LF translation, decoded.
JointInfoText DecodeJointInfo(const QByteArray& fileBytes);

// The editor's text in the file's encoding, line breaks still "\n" (the
// text-mode writer stores them as CR LF).
QByteArray EncodeJointInfo(const JointInfoText& text);

}  // namespace brix::gui
