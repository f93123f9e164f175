// The ids of the 3DS chunks the reader takes.
#pragma once

#include <cstdint>

namespace brix::id {

constexpr std::uint16_t kMain = 0x4D4D, kProject = 0xC23D, kMaterialLibrary = 0x3DAA;
constexpr std::uint16_t kMeshData = 0x3D3D, kNamedObject = 0x4000, kTriMesh = 0x4100, kPoints = 0x4110, kFaces = 0x4120,
                        kMaterialGroup = 0x4130, kTexVerts = 0x4140;
constexpr std::uint16_t kMaterial = 0xAFFF, kMatName = 0xA000, kDiffuse = 0xA020, kTexMap = 0xA200, kMapName = 0xA300,
                        kColor24 = 0x0011, kLinColor24 = 0x0012;
constexpr std::uint16_t kKeyframer = 0xB000, kAmbientNode = 0xB001, kObjectNode = 0xB002, kSpotNode = 0xB007,
                        kNodeHeader = 0xB010, kInstanceName = 0xB011, kNodeId = 0xB030;

// A top chunk that holds a scene: a 3DS scene, a project or a material
// library.
constexpr bool IsSceneTopChunk(std::uint16_t chunk) {
  return chunk == kMain || chunk == kProject || chunk == kMaterialLibrary;
}

}  // namespace brix::id
