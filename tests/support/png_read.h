// A PNG file read back for the tests, by stb_image (Debian's libstb-dev):
// its pixels as a preview picture, 0xFFRRGGBB row by row. Header only, with
// the decoder's own functions private to each test file that includes it.
#pragma once

#include <cstdint>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "previews/image.h"

namespace brix::test {

// The picture the PNG bytes hold; an empty one when they hold none.
inline preview::Image DecodePng(const std::string& bytes) {
  preview::Image image;
  int width = 0, height = 0, channels = 0;
  unsigned char* rgb = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &width, &height, &channels, 3);
  if (!rgb) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(std::size_t(width) * std::size_t(height));
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = 0xFF000000u | (std::uint32_t(rgb[3 * i]) << 16) | (std::uint32_t(rgb[3 * i + 1]) << 8) |
                      std::uint32_t(rgb[3 * i + 2]);
  stbi_image_free(rgb);
  return image;
}

}  // namespace brix::test
