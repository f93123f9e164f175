// What tinygltf cannot read of compressed glTF as it stands, rewritten
// before it parses the file: meshopt fallback buffers (no URI, no data) and
// Draco primitives' index accessors without a buffer view.
#pragma once

#include <string>
#include <string_view>

namespace brix {

// True with the rewritten file (a .glb when binary) in rewritten; false when
// nothing needs rewriting (or the JSON is not sound, which tinygltf then
// refuses itself).
bool RewriteCompressedGltf(std::string_view bytes, bool binary, std::string& rewritten);

}  // namespace brix
