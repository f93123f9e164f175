// tinygltf as Brix builds it: no image decoder, no file access of its own
// (every file goes through callbacks that keep to the scene's folder), and
// no external image ever read.
#pragma once

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
