// Compressed forms of the fixture builder's glTF (SceneBuilder::BuildAs with
// SceneForm::Gltf: the .gltf and its .bin), made with the libraries'
// encoders: every primitive as a Draco stream, or every buffer view as a
// meshopt stream over a fallback buffer. The files keep their names.
#pragma once

#include <vector>

#include "tests/support/scene_builder.h"

namespace brix::test {

enum class DracoMethod { Sequential, Edgebreaker };
// Index views as meshopt's triangle codec (which may turn a triangle's
// corners and reorder triangles) or its sequence codec (which keeps them).
enum class MeshoptIndexes { Triangles, Sequence };

std::vector<SceneFile> DracoCompressed(const std::vector<SceneFile>& gltf, DracoMethod method);
std::vector<SceneFile> MeshoptCompressed(const std::vector<SceneFile>& gltf, MeshoptIndexes indexes);

}  // namespace brix::test
