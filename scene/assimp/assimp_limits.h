// What brix-assimp-reader may spend on one file: memory and time that grow
// with the file's bytes from a base that ordinary scenes stay well within,
// and an answer no larger than the reading budget of the file's size.
#pragma once

#include <cstddef>

#include "platform/child_process.h"

namespace brix {

platform::ChildLimits AssimpReaderLimits(std::size_t fileBytes);

}  // namespace brix
