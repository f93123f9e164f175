// Files a scene names beside itself (glTF buffers and images, OBJ material
// libraries): only below the scene's own folder. They are read with
// ReadFileBytes (common/read_file.h), bounded in size.
#pragma once

#include <string>
#include <string_view>

namespace brix {

// True for a name of a file in the scene's folder or below it: relative, no
// ".." part, no URI scheme (a data: URI is no file name either), no empty
// name. Both "/" and "\" separate parts.
bool IsLocalFileName(std::string_view name);

// The name with every "%XY" escape of a URI replaced by its byte.
std::string PercentDecoded(std::string_view uri);

}  // namespace brix
