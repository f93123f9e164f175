// The fonts of the labels, DejaVu Sans and DejaVu Sans Bold, as bytes built
// into the program (generated from the build machine's fonts-dejavu-core by
// embed_fonts.cmake): every machine draws the same glyphs.
#pragma once

#include <cstddef>

namespace brix::preview {

struct FontBytes {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

FontBytes DejaVuSans();
FontBytes DejaVuSansBold();

}  // namespace brix::preview
