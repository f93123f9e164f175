// The calls into lib3ds. lib3ds checks nothing and keeps process-wide state,
// so it only ever sees chunks that the scene reader has checked and rebuilt
// so that it cannot fail on them, and every call goes through one lock.
#pragma once

#include <cstdint>
#include <string>

#include "scene/scene.h"

namespace brix {

// Strings that lib3ds reads go into 64-byte buffers; mesh names are held to
// the same length.
inline constexpr std::size_t kLib3dsMaxName = 63;

// chunkBytes: a checked material entry 0xAFFF.
bool Lib3dsReadMaterial(const std::string& chunkBytes, SourceMaterial& material);

struct NodeRecord {
  std::uint16_t kind = 0;
  std::string name;
  std::uint16_t parentId = 0xFFFF;
  bool hasNodeId = false;
  std::uint16_t nodeId = 0;
  std::string instance;
};

// chunkBytes: a checked keyframer node chunk of the given kind (0xB001 to
// 0xB007) holding only its node id, node header and instance name.
bool Lib3dsReadNode(const std::string& chunkBytes, NodeRecord& node);

}  // namespace brix
