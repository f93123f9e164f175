/*
 * Turns the file's bytes into editor text and back, the latin1 flag carrying the encoding from one
 * to the other.
 */
#include "app/qt/joint_info_text.h"

#include <QStringDecoder>

namespace brix::gui {

JointInfoText DecodeJointInfo(const QByteArray& fileBytes) {
  QByteArray bytes = fileBytes;
  bytes.replace("\r\n", "\n");
  JointInfoText result;
  // Stateless makes a sequence cut off at the end count as an error too.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  result.text = utf8(bytes);
  if (utf8.hasError()) {
    result.text = QString::fromLatin1(bytes);
    result.latin1 = true;
  }
  return result;
}

QByteArray EncodeJointInfo(const JointInfoText& text) {
  return text.latin1 ? text.text.toLatin1() : text.text.toUtf8();
}

}  // namespace brix::gui
