#include "previews/png_file.h"

#include <QBuffer>
#include <QByteArray>

#include "common/output_file.h"
#include "common/recording_host.h"

namespace brix::preview {

Status SavePng(const QImage& image, const std::string& path, std::string& error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) {
    error = "the picture cannot be encoded as PNG";
    return E_FAIL;
  }
  // The file error comes back as the text of its message.
  RecordingHost host;
  Status status;
  {
    ScopedHost scoped(host);
    status = WriteWholeFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                            FileMode::Binary);
  }
  if (Failed(status)) {
    // "File: PATH\nError: REASON" becomes "cannot write PATH: REASON".
    error = "cannot write " + path;
    if (!host.messages.empty()) {
      const std::string& text = host.messages.front().text;
      const std::size_t reason = text.rfind("\nError: ");
      error += ": " + (reason == std::string::npos ? text : text.substr(reason + 8));
    }
    for (char& c : error)
      if (c == '\n' || c == '\r') c = ' ';
  }
  return status;
}

}  // namespace brix::preview
