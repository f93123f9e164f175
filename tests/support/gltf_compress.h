// Compressed forms of the fixture builder's glTF (SceneBuilder::BuildAs with
// SceneForm::Gltf: the .gltf and its .bin), made with the libraries'
// encoders: every primitive as a Draco stream, or every buffer view as a
// meshopt stream over a fallback buffer. The files keep their names.
#pragma once

#include <string>
#include <vector>

#include "tests/support/scene_builder.h"

namespace brix::test {

enum class DracoMethod { Sequential, Edgebreaker };
// Index views as meshopt's triangle codec (which may turn a triangle's
// corners and reorder triangles) or its sequence codec (which keeps them).
enum class MeshoptIndexes { Triangles, Sequence };
// Each accessor in a view of its own, or the accessors of each kind (type
// and component type) of every mesh in one view shared by them all, as
// gltfpack lays out a scene whose meshes it keeps apart.
enum class MeshoptViews { OnePerAccessor, SharedByKind };

// How Draco encodes: by default its own settings (no quantization) with the
// method given.
struct DracoSettings {
  DracoMethod method = DracoMethod::Sequential;
  int speed = -1;            // the encoder's speed, 0 to 10, where not its default
  int positionBits = 0;      // quantization of positions, 0 for none
  int normalBits = 0;        // and of normals, which the stream then holds
  int texCoordBits = 0;      // and of texture coordinates
  bool normals = false;      // each primitive also given normals (0, 0, 1)
  int extraAttributes = 0;   // generic attributes of zeros besides
  int extraComponents = 1;   // the components of each
};

std::vector<SceneFile> DracoCompressed(const std::vector<SceneFile>& gltf, DracoMethod method);
std::vector<SceneFile> DracoCompressed(const std::vector<SceneFile>& gltf, const DracoSettings& settings);
std::vector<SceneFile> MeshoptCompressed(const std::vector<SceneFile>& gltf, MeshoptIndexes indexes,
                                         MeshoptViews views = MeshoptViews::OnePerAccessor);
// A compressed .gltf and its .bin as one .glb (baseName.glb) whose binary
// chunk is that buffer.
std::vector<SceneFile> AsGlb(const std::vector<SceneFile>& gltf, const std::string& baseName);

}  // namespace brix::test
