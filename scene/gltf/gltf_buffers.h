// A glTF scene's buffers held by Brix rather than copied by tinygltf: a
// .glb's binary chunk is used in place within the file's bytes, and each
// external buffer file is read once by Brix into storage of its own. The
// document tinygltf parses has each such buffer made a one-byte data URI,
// so it neither reads nor copies them; the buffers it decodes itself (data
// URIs) stay in its model. Whatever this plan cannot vouch for is left to
// tinygltf as a whole, which then reads, and refuses, the scene as before.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brix {

// A buffer's bytes, by buffer index.
using GltfBufferBytes = std::vector<std::span<const unsigned char>>;

// How the buffers of a document are to be held.
struct GltfBufferPlan {
  enum class Source { Tinygltf, Binary, File };
  struct Held {
    Source source = Source::Tinygltf;
    std::size_t offset = 0;  // Binary: where in the .glb's bytes
    std::size_t length = 0;  // Binary, File: the declared byteLength
    std::string file;        // File: the URI, a name in the scene's folder
  };
  std::vector<Held> buffers;  // by buffer index
  std::string document;       // what tinygltf parses (a .glb when binary)
};

// True with the plan when at least one buffer can be held by Brix and
// tinygltf would take every such buffer as planned: a sound .glb layout,
// each held buffer's byteLength within its chunk, external names that are
// plain file names in the folder, and no image read from a buffer view.
// False to leave the whole document to tinygltf.
bool PlanGltfBuffers(std::string_view bytes, bool binary, GltfBufferPlan& plan);

}  // namespace brix
