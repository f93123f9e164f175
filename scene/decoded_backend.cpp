#include "scene/decoded_backend.h"

namespace brix {
namespace {

class DecodedSceneView final : public Scene {
public:
  DecodedSceneView(const std::string& scenePath, DecodedScene decoded)
      : Scene(scenePath), decoded_(std::move(decoded)) {}

  std::size_t MeshCount() const override { return decoded_.meshes.size(); }

  Outcome ReadMesh(std::size_t index, SourceMesh& mesh) const override {
    const DecodedMesh& entry = decoded_.meshes[index];
    mesh = entry.mesh;
    std::string problem = entry.malformed;
    if (problem.empty() && decoded_.decodeMesh) problem = decoded_.decodeMesh(index, mesh);
    if (!problem.empty()) return MeshError(path, mesh.name, std::move(problem));
    return {};
  }

  Result<bool> FindMaterial(std::string_view name, SourceMaterial& material) const override {
    const SourceMaterial* found = FindDecodedMaterial(decoded_, name);
    if (!found) return false;
    if (found->name.size() > kMaxSceneNameLength || found->textureMap.size() > kMaxSceneNameLength)
      return MaterialError(path);
    material = *found;
    return true;
  }

  const std::vector<ObjectNode>& ObjectNodes() const override { return decoded_.nodes; }

private:
  DecodedScene decoded_;
};

}  // namespace

ScenePtr SceneOfDecoded(const std::string& path, DecodedScene decoded) {
  return ScenePtr(new DecodedSceneView(path, std::move(decoded)));
}

}  // namespace brix
