// Files a scene names beside itself (glTF buffers and images, OBJ material
// libraries): only below the scene's own folder, and read with bounded size.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace brix {

// True for a name of a file in the scene's folder or below it: relative, no
// ".." part, no URI scheme (a data: URI is no file name either), no empty
// name. Both "/" and "\" separate parts.
bool IsLocalFileName(std::string_view name);

// The name with every "%XY" escape of a URI replaced by its byte.
std::string PercentDecoded(std::string_view uri);

// A whole file's bytes.
struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::string_view view() const { return {data.get(), size}; }
};

enum class FileReadResult {
  Ok,
  OpenFailed,  // missing, no regular file, no permission
  TooLarge,    // larger than the bound
  ReadFailed,
};

// Reads a regular file whole into bytes, when it is at most maxSize bytes.
// FIFOs and devices are refused without waiting on them.
FileReadResult ReadRegularFile(const std::string& path, std::size_t maxSize, FileBytes& bytes);

}  // namespace brix
