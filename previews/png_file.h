// A picture saved as a PNG file, whole and atomically.
#pragma once

#include <string>

#include "common/result.h"
#include "previews/image.h"

namespace brix::preview {

// Writes image to path as PNG (8-bit RGB, encoded by stb_image_write)
// through the output files (OutputFile::OpenThrough): a failed write leaves
// an earlier file of that name as it was; a device, a FIFO or a socket is
// written through, a link's target replaced. Errors: CannotWrite with the reason "the picture cannot
// be encoded as PNG" for an empty picture or one the encoder refuses;
// otherwise the output file's error (the file and the system's code, no
// reason).
Outcome SavePng(const Image& image, const std::string& path);

}  // namespace brix::preview
