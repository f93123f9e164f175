// A build without the decoders of compressed glTF: the compression
// extensions count as unread, so that a scene requiring one is refused as
// any other scene requiring an extension Brix does not read.
#include <gtest/gtest.h>

#include "scene/gltf/gltf_extensions.h"

namespace brix {
namespace {

TEST(GltfUncompressedTest, CompressionExtensionsAreNotRead) {
  EXPECT_FALSE(ReadsCompressedGltf());
  for (const char* name : {"KHR_draco_mesh_compression", "EXT_meshopt_compression", "KHR_meshopt_compression"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsReadGltfExtension(name));
  }
  // The rest stays as in every build.
  EXPECT_TRUE(IsReadGltfExtension("KHR_mesh_quantization"));
  EXPECT_TRUE(IsReadGltfExtension("KHR_texture_transform"));
}

}  // namespace
}  // namespace brix
