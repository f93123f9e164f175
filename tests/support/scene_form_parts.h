// What the writers of SceneBuilder::BuildAs share: a material's colour as a
// 3DS reader takes it, a mesh's texture coordinates and first material, the
// hierarchy of the meshes, and the text of a float; and the Collada and FBX
// writers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scene_builder.h"

namespace brix::test::form_parts {

// The colour a 3DS reader takes from a material: 0x0012 over 0x0011, each
// byte divided by 255; black without either.
std::array<float, 3> Diffuse(const MaterialSpec& m);
// One texture coordinate per point.
bool HasUVs(const MeshSpec& m);
// The name of the first material group, or empty.
std::string FirstMaterial(const MeshSpec& m);
// The parent mesh of each mesh (-1 for none); throws std::logic_error when
// the depth-first order of the hierarchy is not the mesh order.
std::vector<int> Parents(const std::vector<MeshSpec>& meshes, const std::vector<NodeSpec>& nodes);
// "%.9g": the float reads back as itself.
std::string Number(float f);

// Collada 1.4.1 XML, z up (scene_collada.cpp).
std::string MakeCollada(const std::vector<MeshSpec>& meshes, const std::vector<std::optional<std::size_t>>& instanceOf,
                        const std::vector<MaterialSpec>& materials, const std::vector<NodeSpec>& nodes);
// ASCII FBX 7.4, y up (scene_fbx.cpp).
std::string MakeFbx(const std::vector<MeshSpec>& meshes, const std::vector<std::optional<std::size_t>>& instanceOf,
                    const std::vector<MaterialSpec>& materials, const std::vector<NodeSpec>& nodes);

}  // namespace brix::test::form_parts
