/*
 * Opens scene files and answers questions about an opened scene. Both ways of opening read the
 * bytes first and then share one path: detect the format, find its row in the table, and let the
 * row's backend build the scene. The later operations forward to the virtual methods of that
 * scene, adding index checks and ownership of the results.
 */
#include "scene/scene.h"

#include <string_view>
#include <utility>

#include "common/read_file.h"
#include "common/run_context.h"
#include "scene/scene_backend.h"
#include "scene/scene_format.h"
#include "scene/scene_format_texts.h"
#include "scene/scene_formats.h"

namespace brix {
namespace {

// Files above this size are refused rather than read into memory.
constexpr std::size_t kMaxFileSize = std::size_t(1) << 30;

// Opens the scene of the file read as path with the backend of its format.
Result<ScenePtr> SceneFromFile(const RunContext& run, const std::string& path, Result<FileBytes> read) {
  if (!read) return read.error();
  // The bytes are owned here until the backend takes them; the view below points into them, so it
  // must not be used after that move.
  FileBytes file = std::move(read).value();
  const std::string_view bytes = file.view();
  const SceneFormat form = DetectSceneFormat(path, bytes);
  const SceneFormatRow* row = SceneFormatRowOf(form);
  // A format that is recognised but has no row gets its own message, which is more use than the
  // general one below.
  if (!row && !UnreadSceneFormat(bytes).empty())
    return Error::At(ErrorKind::Malformed, path,
                     "it is a scene of the " + std::string(UnreadSceneFormat(bytes)) +
                         " format, which Brix does not read: export it as glTF, FBX, Collada, OBJ or 3DS");
  // An empty file can still get a row from its extension, so "it is empty" is said only when the
  // name chose none either.
  if (!row)
    return Error::At(
        ErrorKind::Malformed, path,
        bytes.empty() ? "it is empty" : "it is none of the scene formats Brix reads (" + SceneFormatNames() + ")");
  Result<ScenePtr> scene = row->backend(run, path, std::move(file), form);
  // Recorded only after the backend succeeded, so a refused file is not noted as read.
  if (scene) RecordSceneRead(run, path);
  return scene;
}

}  // namespace

Result<ScenePtr> OpenScene(const RunContext& run, const std::string& path) {
  return SceneFromFile(run, path, ReadFileBytes(path, kMaxFileSize, run.workers));
}

Result<ScenePtr> OpenSceneBeneath(const RunContext& run, const std::string& directory, const std::string& relative,
                                  const std::string& linkedDirectory) {
  // Plain joining, hence the separator that directory must end in: "models/" and "a.obj" give
  // "models/a.obj".
  return SceneFromFile(run, directory + relative,
                       ReadFileBytesBeneath(directory, relative, kMaxFileSize, linkedDirectory, run.workers));
}

// Scene is only declared in scene.h, so its deletion has to stand here, where the type is
// complete; the virtual destructor then destroys the backend's own class.
void CloseScene(Scene* scene) { delete scene; }
void ReleaseMesh(SourceMesh* mesh) { delete mesh; }
void ReleaseMaterial(SourceMaterial* material) { delete material; }

int CountMeshes(const Scene& scene) { return static_cast<int>(scene.MeshCount()); }

Outcome GetMesh(const Scene& scene, int index, SourceMeshPtr& mesh) {
  // Cleared first, so that no path out of here leaves the caller holding an earlier mesh.
  mesh.reset();
  // With 3 meshes, indexes 0 to 2 are read; -1 and 3 return success with no mesh, so callers must
  // test the pointer as well as the outcome.
  if (index < 0 || std::size_t(index) >= scene.MeshCount()) return {};
  // Filled apart from the caller's pointer, so a read that fails halfway never shows a partial
  // mesh.
  SourceMeshPtr result(new SourceMesh);
  if (Outcome read = scene.ReadMesh(std::size_t(index), *result); !read) return read;
  mesh = std::move(result);
  return {};
}

Outcome GetMaterial(const Scene& scene, std::string_view name, SourceMaterialPtr& material) {
  material.reset();
  SourceMaterialPtr result(new SourceMaterial);
  const Result<bool> found = scene.FindMaterial(name, *result);
  if (!found) return found.error();
  // Not found is no error: material stays empty and the outcome is success.
  if (*found) material = std::move(result);
  return {};
}

std::vector<ObjectNode> ListObjectNodes(const Scene& scene) { return scene.ObjectNodes(); }

const std::vector<SceneNote>& SceneNotes(const Scene& scene) { return scene.Notes(); }

}  // namespace brix
