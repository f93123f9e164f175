#include "previews/png_file.h"

#include <limits>
#include <vector>

#include "common/output_file.h"
#include "common/run_context.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace brix::preview {
namespace {

void Append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::string*>(context);
  bytes->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

Outcome SavePng(const Image& image, const std::string& path) {
  const auto failed = [&path] { return Error::At(ErrorKind::CannotWrite, path, "the picture cannot be encoded as PNG"); };
  if (image.empty() || image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) ||
      image.width > std::numeric_limits<int>::max() / 3)
    return failed();
  std::vector<unsigned char> rgb;
  rgb.reserve(image.pixels.size() * 3);
  for (const std::uint32_t pixel : image.pixels) {
    rgb.push_back(static_cast<unsigned char>(RedOf(pixel)));
    rgb.push_back(static_cast<unsigned char>(GreenOf(pixel)));
    rgb.push_back(static_cast<unsigned char>(BlueOf(pixel)));
  }
  std::string bytes;
  if (!stbi_write_png_to_func(Append, &bytes, image.width, image.height, 3, rgb.data(), image.width * 3))
    return failed();
  return WriteWholeFileThrough(RunContext{}, path, bytes, FileMode::Binary);
}

}  // namespace brix::preview
