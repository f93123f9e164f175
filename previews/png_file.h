// A picture saved as a PNG file, whole and atomically.
#pragma once

#include <QImage>
#include <string>

#include "common/result.h"

namespace brix::preview {

// Writes image to path as PNG through the output files: a failed write
// leaves an earlier file of that name as it was. Errors: CannotWrite with
// the reason "the picture cannot be encoded as PNG" for a null picture or
// one the encoder refuses; otherwise the output file's error (the file and
// the system's code, no reason).
Outcome SavePng(const QImage& image, const std::string& path);

}  // namespace brix::preview
