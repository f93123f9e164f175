#include "previews/png_file.h"

#include <QBuffer>
#include <QByteArray>

#include "common/output_file.h"
#include "common/run_context.h"

namespace brix::preview {

Outcome SavePng(const QImage& image, const std::string& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG"))
    return Error::At(ErrorKind::CannotWrite, path, "the picture cannot be encoded as PNG");
  return WriteWholeFile(RunContext{}, path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                        FileMode::Binary);
}

}  // namespace brix::preview
