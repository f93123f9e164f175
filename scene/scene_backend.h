// The one scene type behind the scene operations (scene/scene.h) and the one
// signature of the backends that open it, one backend per scene format
// (3ds/, gltf/, obj/, assimp/), each bound to its format in the table of
// scene formats (scene/scene_formats.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/read_file.h"
#include "common/result.h"
#include "common/run_context.h"
#include "scene/scene.h"
#include "scene/scene_format.h"

namespace brix {

// An opened scene as a backend holds it. Every operation is safe to call
// from several threads at once.
struct Scene {
  explicit Scene(std::string openedPath) : path(std::move(openedPath)) {}
  virtual ~Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  virtual std::size_t MeshCount() const = 0;
  // Fills mesh (empty) with the mesh at index, below MeshCount(); a mesh
  // that cannot be used gives its MeshError.
  virtual Outcome ReadMesh(std::size_t index, SourceMesh& mesh) const = 0;
  // Fills material with the first material of that name: true; false when
  // there is none; MaterialError when it cannot be read.
  virtual Result<bool> FindMaterial(std::string_view name, SourceMaterial& material) const = 0;
  virtual const std::vector<ObjectNode>& ObjectNodes() const = 0;
  // What the reader left out or changed (SceneNotes); none by default.
  virtual const std::vector<SceneNote>& Notes() const;

  const std::string path;  // as OpenScene was given it
};

// A backend: reads the scene of the file read as path, whose bytes it takes
// (and keeps while its meshes need them), in the form detection chose (a
// SceneFormat of its row, such as GltfBinary for the glTF row). Errors are
// Malformed with the reason, as OpenScene gives them.
using SceneBackend = Result<ScenePtr> (*)(const RunContext& run, const std::string& path, FileBytes file,
                                          SceneFormat form);

// The error of a mesh, at the mesh: of the file at path, naming the mesh as
// the log shows it.
Error AtMesh(Error error, const std::string& path, std::string_view name);

// A mesh that cannot be used: Malformed at the mesh, naming it as the log
// shows it, with why.
Error MeshError(const std::string& path, std::string_view name, std::string why);

// A material that cannot be read.
Error MaterialError(const std::string& path);

}  // namespace brix
