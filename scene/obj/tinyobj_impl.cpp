// The implementation of tinyobjloader, compiled into Brix so that the
// sanitizers and fuzzers see it.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
