// A picture saved as a PNG file, whole and atomically.
#pragma once

#include <QImage>
#include <string>

#include "common/status.h"

namespace brix::preview {

// Writes image to path as PNG through the output files: a failed write
// leaves an earlier file of that name as it was. S_OK; otherwise a failure
// status with error set to what went wrong, in one line.
Status SavePng(const QImage& image, const std::string& path, std::string& error);

}  // namespace brix::preview
