// The implementation of tinygltf, compiled into Brix so that the sanitizers
// and fuzzers see it.
// With its file access left out it still writes through std::ofstream.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include "scene/gltf/tinygltf.h"
