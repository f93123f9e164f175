#include "scene/decoded_scene.h"

#include <cmath>

#include "common/number_format.h"

namespace brix {

Outcome MeshDecodings::Run(const std::function<Outcome(DecodeAllowance&)>& decode) {
  // Leaves its state with the lock held and wakes the others, however
  // decode ends.
  struct Leave {
    MeshDecodings& self;
    std::function<void()> change;
    ~Leave() {
      {
        std::lock_guard<std::mutex> lock(self.mutex_);
        change();
      }
      self.changed_.notify_all();
    }
  };
  DecodeAllowance share(budget_ / kShares);
  Outcome outcome;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !alone_ && waitingAlone_ == 0 && sharing_ < kShares; });
    ++sharing_;
    lock.unlock();
    Leave leave{*this, [this] { --sharing_; }};
    outcome = decode(share);
    // Still sharing: no decoding starts alone, nor with a share, between.
    if (share.Refused()) {
      std::lock_guard<std::mutex> waiting(mutex_);
      ++waitingAlone_;
    }
  }
  if (!share.Refused()) return outcome;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !alone_ && sharing_ == 0; });
  --waitingAlone_;
  alone_ = true;
  lock.unlock();
  Leave leave{*this, [this] { alone_ = false; }};
  DecodeAllowance whole(budget_);
  return decode(whole);
}

const SourceMaterial* FindDecodedMaterial(const DecodedScene& scene, std::string_view name) {
  for (const SourceMaterial& material : scene.materials)
    if (material.name == name) return &material;
  return nullptr;
}

Outcome CheckSceneNames(SourceMesh& mesh) {
  if (mesh.name.size() > kMaxSceneNameLength) {
    mesh.name = mesh.name.substr(0, kMaxSceneNameLength) + "...";
    return Error::Malformed("its name is longer than 63 characters");
  }
  return {};
}

Error VertexCountError(std::size_t count) {
  return Error::Malformed("it has " + FormatCount(count) + " vertices, more than 65535");
}

Error TriangleCountError(std::size_t count) {
  return Error::Malformed("it has " + FormatCount(count) + " triangles, more than " +
                          FormatInt(std::int64_t(kMaxMeshTriangles)));
}

float ColourComponent(double value) {
  if (!(value > 0)) return 0.0f;
  if (value >= 1) return 1.0f;
  // Exporters print colours with six decimals (0.705882 for 180/255): a
  // value that close to an 8-bit level is that level, as a .3ds stores it.
  const double level = std::round(value * 255);
  if (std::fabs(value - level / 255) <= 5e-7) return float(level) / 255.0f;
  return float(value);
}

Outcome FinishMesh(SourceMesh& mesh, const std::vector<std::uint32_t>& corners) {
  const std::size_t count = mesh.vertices.size();
  if (count > kMaxMeshVertices) return VertexCountError(count);
  if (corners.size() / 3 > kMaxMeshTriangles) return TriangleCountError(corners.size() / 3);
  mesh.faces.clear();
  mesh.faces.reserve(corners.size() / 3);
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
    SourceFace face;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t index = corners[i + k];
      if (index >= count)
        return Error::Malformed("face " + FormatCount(i / 3) + " uses vertex " + FormatCount(index) + " of " +
                                FormatCount(count));
      face.indices[k] = std::uint16_t(index);
    }
    mesh.faces.push_back(face);
  }
  return CheckFinitePoints(mesh);
}

Outcome CheckFinitePoints(const SourceMesh& mesh) {
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3& p = mesh.vertices[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return Error::Malformed("point " + FormatCount(i) + " has a coordinate that is not a finite number");
  }
  return {};
}

}  // namespace brix
