#include "scene/decoded_backend.h"

#include "scene/mesh_names.h"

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
    Outcome usable = entry.usable;
    if (usable && decoded_.decodeMesh) usable = decoded_.decodeMesh(index, mesh);
    mesh.materialName = GivenMaterialName(decoded_, mesh.materialName);
    if (!usable) return AtMesh(std::move(usable.error()), path, mesh.name);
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
  const std::vector<SceneNote>& Notes() const override { return decoded_.notes; }

private:
  DecodedScene decoded_;
};

}  // namespace

ScenePtr SceneOfDecoded(const std::string& path, DecodedScene decoded) {
  return ScenePtr(new DecodedSceneView(path, std::move(decoded)));
}

}  // namespace brix
