// Writes a GltfAsset as a glTF 2.0 file, its JSON laid out as nlohmann-json's
// dump lays it out (JsonText): a binary .glb, or a
// .gltf with its buffer in a .bin file of the same base name beside it.
// Every accessor of positions carries its bounds, as glTF asks, and every
// name and text is valid UTF-8 (Utf8Escaped). Each file
// is written as OutputFile::OpenThrough writes: a device, a FIFO or a
// socket written through, a link's target replaced atomically.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "export/gltf_asset.h"

namespace brix {

enum class GltfForm { Binary, Text };

// By the extension, letter case ignored: ".glb" Binary, ".gltf" Text; no
// form for any other (false).
bool GltfFormOfPath(std::string_view path, GltfForm& form);

// A file name as a relative URI: every byte but the unreserved ones and "/"
// percent-encoded (a backslash as %5C, a blank as %20); glTF readers decode it.
std::string GltfUri(std::string_view name);

// Writes asset to path in the form given. A .gltf's buffer goes to the path
// (its links followed) with its extension replaced by ".bin", written
// first. Morph targets of a mesh with the same displacements share one
// accessor. A file that Brix's own glTF reader would refuse as holding
// more than it reads from a file of its size is not written: TooLarge,
// "Brix could not read it back: " and the reader's reason. The error of the
// file that could not be written.
// The asset is taken over and let go as the file's buffer is laid out, so
// that the two are not held whole at once.
Outcome WriteGltfFile(GltfAsset asset, const std::string& path, GltfForm form);

}  // namespace brix
