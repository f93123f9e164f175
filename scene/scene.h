// Access to one scene, whatever its format: its triangle meshes in file
// order, its materials by name and its object hierarchy, in the records of
// a 3DS scene (for a .3ds, as its chunks hold them; its keyframer gives the
// hierarchy). The file is untrusted: every chunk is checked before anything
// reads it, and no input can make an operation crash, hang, allocate without
// bound or disturb a later one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "common/run_context.h"
#include "scene/scene_note.h"
#include "scene/vector3.h"

namespace brix {

struct SourceFace {
  std::uint16_t indices[3] = {0, 0, 0};
};

struct TexCoord {
  float u = 0.0f;
  float v = 0.0f;
};

// A shape of a mesh beside its base one: every vertex's position, in the
// mesh's order and frame. glTF keeps them as morph targets; Muscle Mode
// takes them as variants.
struct SourceMorphTarget {
  std::string name;
  std::vector<Vector3> vertices;
};

// One triangle mesh exactly as stored: the scene's frame, z up; the mesh
// matrix is neither applied nor read.
struct SourceMesh {
  std::string name;                 // the named object 0x4000
  std::vector<Vector3> vertices;    // point array 0x4110
  std::vector<SourceFace> faces;    // face array 0x4120
  std::vector<TexCoord> texCoords;  // texture vertices 0x4140
  std::string materialName;         // first material group 0x4130, or empty
  std::vector<SourceMorphTarget> morphTargets;  // glTF only
};

struct SourceMaterial {
  std::string name;              // 0xA000
  float diffuse[3] = {0, 0, 0};  // 0xA020: 0x0012 when present, else 0x0011
  std::string textureMap;        // 0xA300 inside 0xA200, or empty
};

struct ObjectNode {
  std::string name;        // object name of the node header 0xB010
  std::string parentName;  // "%s.%s" with an instance name; empty without parent
};

struct Scene;

void CloseScene(Scene* scene);
void ReleaseMesh(SourceMesh* mesh);
void ReleaseMaterial(SourceMaterial* material);

struct SceneCloser {
  void operator()(Scene* scene) const { CloseScene(scene); }
};
struct MeshReleaser {
  void operator()(SourceMesh* mesh) const { ReleaseMesh(mesh); }
};
struct MaterialReleaser {
  void operator()(SourceMaterial* material) const { ReleaseMaterial(material); }
};

using ScenePtr = std::unique_ptr<Scene, SceneCloser>;
using SourceMeshPtr = std::unique_ptr<SourceMesh, MeshReleaser>;
using SourceMaterialPtr = std::unique_ptr<SourceMaterial, MaterialReleaser>;

// Opens and reads the file, with the run's scene options, through the
// backend of the format its content (or its name) shows; notes it and the
// files beside it that were read to the run's recorder, and keeps what the
// reader left out or changed (SceneNotes). In a file read as 3DS, a first chunk
// that is no 3DS scene, project or material library gives an empty scene.
// Errors: the file's (cannot be opened, too large, cannot be read), or
// Malformed with the reason the scene cannot be read (none for a .3ds,
// whose chunk structure is all it can say; a file of none of the formats
// says so), or OutOfMemory where the reader ran out of memory.
Result<ScenePtr> OpenScene(const RunContext& run, const std::string& path);

// The same for the file relative below directory (ends in a separator),
// opened so that it cannot lead outside it or linkedDirectory, as
// ReadFileBytesBeneath (common/read_file.h) does, with its error for a file
// that leads outside. The scene's path is directory + relative.
Result<ScenePtr> OpenSceneBeneath(const RunContext& run, const std::string& directory, const std::string& relative,
                                  const std::string& linkedDirectory);

int CountMeshes(const Scene& scene);

// The mesh at a 0-based index of the file order; an index outside the count
// gives no mesh and no error. A mesh whose data is malformed (counts past
// their chunk, face indexes not below the vertex count, a point with an
// infinite or NaN coordinate) gives a Malformed error (OutOfMemory where
// decoding it ran out of memory) at the mesh, naming
// it (Error::name) and saying why.
Outcome GetMesh(const Scene& scene, int index, SourceMeshPtr& mesh);

// The first material whose name equals the given one byte for byte; none
// when there is no such material. A material that cannot be read is an
// error.
Outcome GetMaterial(const Scene& scene, std::string_view name, SourceMaterialPtr& material);

std::vector<ObjectNode> ListObjectNodes(const Scene& scene);

// What the reader left out of the scene or changed in it, in order; none
// for a .3ds.
const std::vector<SceneNote>& SceneNotes(const Scene& scene);

}  // namespace brix
