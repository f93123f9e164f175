// Writes 3DS chunk trees byte by byte, sound or deliberately malformed, for
// the tests, the benchmarks, the fuzz seeds and the examples.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/chunk_builder.h"
#include "scene/scene.h"

namespace brix::test {

// Chunk ids of the 3DS format used by the builder.
namespace chunk {
inline constexpr std::uint16_t kMain = 0x4D4D, kProject = 0xC23D, kMaterialLibrary = 0x3DAA;
inline constexpr std::uint16_t kVersion = 0x0002, kMeshData = 0x3D3D, kMeshVersion = 0x3D3E;
inline constexpr std::uint16_t kNamedObject = 0x4000, kTriMesh = 0x4100, kPoints = 0x4110, kFaces = 0x4120,
                               kMaterialGroup = 0x4130, kTexVerts = 0x4140, kSmoothGroup = 0x4150, kMeshMatrix = 0x4160,
                               kCamera = 0x4700, kLight = 0x4600;
inline constexpr std::uint16_t kMaterial = 0xAFFF, kMatName = 0xA000, kDiffuse = 0xA020, kTexMap = 0xA200,
                               kMapName = 0xA300, kColor24 = 0x0011, kLinColor24 = 0x0012;
inline constexpr std::uint16_t kKeyframer = 0xB000, kObjectNode = 0xB002, kCameraNode = 0xB003, kTargetNode = 0xB004,
                               kLightNode = 0xB005, kLightTargetNode = 0xB006, kSpotNode = 0xB007, kNodeHeader = 0xB010,
                               kInstanceName = 0xB011, kNodeId = 0xB030, kPivot = 0xB013, kPosTrack = 0xB020;
}  // namespace chunk

using ChunkWriter = ChunkBuilder;

struct MeshSpec {
  std::string name;
  std::vector<Vector3> points;
  std::vector<std::array<std::uint16_t, 3>> faces;
  std::vector<TexCoord> texCoords;
  // Material groups in file order: name and face indexes.
  std::vector<std::pair<std::string, std::vector<std::uint16_t>>> groups;
  std::optional<std::array<float, 12>> matrix;  // mesh matrix 0x4160
  bool writePoints = true;                      // false: no 0x4110 chunk
  bool writeFaces = true;                       // false: no 0x4120 chunk
};

struct MaterialSpec {
  std::string name;
  std::optional<std::array<std::uint8_t, 3>> color24;     // 0x0011
  std::optional<std::array<std::uint8_t, 3>> linColor24;  // 0x0012
  std::optional<std::string> textureMap;                  // 0xA200 with 0xA300
};

struct NodeSpec {
  std::uint16_t kind = chunk::kObjectNode;
  std::string name;
  std::uint16_t parentId = 0xFFFF;
  std::optional<std::uint16_t> nodeId;
  std::string instance;  // 0xB011 when not empty
};

// The formats a scene can be written in.
enum class SceneForm { ThreeDs, Gltf, Glb, Obj, Collada, Fbx };

// One file of a scene written in some form, by its name beside the others.
struct SceneFile {
  std::string name;
  std::string bytes;
};

// A whole scene: 0x4D4D { version, 0x3D3D { materials and named objects in
// the order added }, 0xB000 { nodes } }.
class SceneBuilder {
public:
  SceneBuilder& Mesh(const MeshSpec& mesh);
  // Another placement of the mesh added at index `of`, under a name of its
  // own: a copy of it in the .3ds and OBJ, a node placing the same mesh in
  // glTF.
  SceneBuilder& Instance(const std::string& name, std::size_t of);
  SceneBuilder& Camera(const std::string& name);
  SceneBuilder& Light(const std::string& name);
  SceneBuilder& Material(const MaterialSpec& material);
  SceneBuilder& Node(const NodeSpec& node);
  // A chunk inside 0x3D3D written as given (for malformed scenes).
  SceneBuilder& RawObject(const std::string& chunkBytes);
  SceneBuilder& WithoutKeyframer();

  std::string Build(std::uint16_t topId = chunk::kMain) const;

  // The same scene in a form: the scene file named baseName with the
  // form's extension first, then the files it names (the .bin buffer of a
  // .gltf, the .mtl library of an .obj). Every form gives the runs what the
  // .3ds gives: meshes in order with their names, points, faces, texture
  // coordinates and first material, the materials' names, diffuse colours
  // and texture maps, and the hierarchy of object nodes that name meshes.
  // glTF, OBJ and FBX are y up, so a point (x, y, z) is stored as
  // (x, z, -y); glTF counts v from the top, so it stores 1 - v. Collada is
  // written z up, as the .3ds. Cameras and lights are
  // left out. An empty name is none: the glTF node and mesh have no name,
  // and the OBJ group no "o" statement (the first mesh no group statement at
  // all). A scene those forms cannot hold the same (a mesh without
  // points or faces, a hierarchy whose depth-first order is not the mesh
  // order) throws std::logic_error.
  std::vector<SceneFile> BuildAs(SceneForm form, const std::string& baseName) const;

  // The same scene with each mesh's points numbered in the order its faces
  // first use them, points no face uses left out: the numbering an FBX or
  // Collada scene is read with, since assimp keeps the corners of each face
  // but not the order of the file's points.
  SceneBuilder InFirstUseOrder() const;

  // The scene's data as JSON, for building it in another modelling tool:
  // "meshes" in order, each with "name", "points" in the scene's z-up frame,
  // "faces", "uvs" (one per point, or none), "material" (the first group's)
  // and "parent" (a mesh's name, or null); "materials" with "name",
  // "diffuse" (0 to 1) and "texture" (or null).
  std::string Describe() const;

  static std::string MeshChunk(const MeshSpec& mesh);  // the 0x4000 chunk alone
  static std::string MaterialChunk(const MaterialSpec& material);
  static std::string NodeChunk(const NodeSpec& node);

private:
  std::vector<std::string> objects_;
  std::vector<std::string> nodes_;
  bool keyframer_ = true;
  // The same, as given, for the other forms.
  std::vector<MeshSpec> meshes_;
  std::vector<std::size_t> meshObject_;  // of each mesh, its index in objects_
  std::vector<MaterialSpec> materials_;
  std::vector<NodeSpec> nodeSpecs_;
  std::vector<std::optional<std::size_t>> instanceOf_;  // of each mesh, by Instance
  bool raw_ = false;                                    // a raw chunk only the .3ds holds
};

// An axis-aligned box from min to max: 8 points, 12 triangles wound outwards.
MeshSpec BoxMesh(const std::string& name, Vector3 min, Vector3 max);
// One triangle.
MeshSpec TriangleMesh(const std::string& name, Vector3 a, Vector3 b, Vector3 c);
// Four points and the two faces given.
MeshSpec QuadMesh(const std::string& name, std::array<Vector3, 4> points, std::array<std::uint16_t, 3> f0 = {0, 1, 2},
                  std::array<std::uint16_t, 3> f1 = {2, 3, 0});

// A temporary directory removed with everything in it.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }  // ends in "/"
  std::string File(const std::string& name) const { return path_ + name; }

private:
  std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
// Writes the files into a directory (ending in "/"); the scene file's path.
std::string WriteSceneFiles(const std::string& directory, const std::vector<SceneFile>& files);
// The extension of a form, with its dot.
std::string ExtensionOf(SceneForm form);
std::string ReadBytes(const std::string& path);  // empty when missing
bool FileExists(const std::string& path);
// UTF-8 text of characters below U+10000 as UTF-16 with its byte order mark.
std::string Utf16Text(const std::string& utf8, bool bigEndian);

}  // namespace brix::test
