#include "previews/png_file.h"

#include <QBuffer>
#include <QByteArray>

#include "common/output_file.h"
#include "common/run_context.h"

namespace brix::preview {

Status SavePng(const QImage& image, const std::string& path, std::string& error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) {
    error = "the picture cannot be encoded as PNG";
    return E_FAIL;
  }
  const Outcome written =
      WriteWholeFile(RunContext{}, path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                     FileMode::Binary);
  if (written) return S_OK;
  // "cannot write PATH: REASON", on one line.
  error = "cannot write " + path;
  if (const Error& failure = written.error(); failure.systemCode != 0)
    error += ": " + SystemErrorText(failure.systemCode);
  for (char& c : error)
    if (c == '\n' || c == '\r') c = ' ';
  return StatusOf(written.error());
}

}  // namespace brix::preview
