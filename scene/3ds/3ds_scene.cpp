#include "scene/3ds/3ds_scene.h"

#include <algorithm>
#include <utility>

#include "scene/3ds/3ds_decode.h"
#include "scene/3ds/3ds_index.h"
#include "scene/decoded_scene.h"
#include "scene/scene_backend.h"

namespace brix {
namespace {

class ThreeDsScene final : public Scene {
public:
  ThreeDsScene(const std::string& scenePath, FileBytes file, double unitScale)
      : Scene(scenePath), file_(std::move(file)), unitScale_(unitScale) {}

  std::string_view bytes() const { return file_.view(); }
  ThreeDsIndex& index() { return index_; }

  std::size_t MeshCount() const override { return index_.meshes.size(); }

  Outcome ReadMesh(std::size_t index, SourceMesh& mesh) const override {
    const MeshEntry& entry = index_.meshes[index];
    if (Outcome decoded = DecodeThreeDsMesh(path, bytes(), entry, mesh); !decoded) return decoded;
    mesh.name = std::string(entry.name);
    if (unitScale_ != 1.0)
      for (Vector3& p : mesh.vertices)
        p = {float(double(p.x) * unitScale_), float(double(p.y) * unitScale_), float(double(p.z) * unitScale_)};
    if (Outcome finite = CheckFinitePoints(mesh); !finite) return AtMesh(std::move(finite.error()), path, entry.name);
    return {};
  }

  Result<bool> FindMaterial(std::string_view name, SourceMaterial& material) const override {
    auto found = std::lower_bound(index_.materials.begin(), index_.materials.end(), name,
                                  [](const MaterialEntry& e, std::string_view n) { return e.name < n; });
    if (found == index_.materials.end() || found->name != name) return false;
    if (!DecodeThreeDsMaterial(bytes(), *found, material)) return MaterialError(path);
    return true;
  }

  const std::vector<ObjectNode>& ObjectNodes() const override { return index_.nodes; }

private:
  FileBytes file_;  // the whole file, which the index points into
  ThreeDsIndex index_;
  double unitScale_;  // as at opening
};

}  // namespace

Result<ScenePtr> ReadThreeDsScene(const RunContext& run, const std::string& path, FileBytes file, SceneFormat) {
  auto scene = std::make_unique<ThreeDsScene>(path, std::move(file), run.scene.unitScale);
  if (!IndexThreeDs(scene->bytes(), scene->index())) return Error::At(ErrorKind::Malformed, path, "");
  return ScenePtr(scene.release());
}

}  // namespace brix
