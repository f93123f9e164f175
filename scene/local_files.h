// Files a scene names beside itself (glTF buffers and images, OBJ material
// libraries): only below the scene's own folder, and read with bounded size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brix {

// True for a name of a file in the scene's folder or below it: relative, no
// ".." part, no URI scheme (a data: URI is no file name either), no empty
// name. Both "/" and "\" separate parts.
bool IsLocalFileName(std::string_view name);

// The name with every "%XY" escape of a URI replaced by its byte.
std::string PercentDecoded(std::string_view uri);

enum class FileReadResult {
  Ok,
  OpenFailed,  // missing, no regular file, no permission
  TooLarge,    // larger than the bound
  ReadFailed,
};

// Reads a regular file whole into bytes, when it is at most maxSize bytes.
// FIFOs and devices are refused without waiting on them.
FileReadResult ReadRegularFile(const std::string& path, std::size_t maxSize, std::string& bytes);

// A text from a scene made fit for one log line: control characters as
// "\xNN", cut at 200 characters.
std::string LoggedText(std::string_view text);

}  // namespace brix
