// A scene that a reader decoded whole at opening (glTF, OBJ): its meshes in
// scene order, each already in the 3DS frame, its materials and its object
// hierarchy. The scene operations hand out copies of these records.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/result.h"
#include "scene/count_budget.h"
#include "scene/scene.h"
#include "scene/scene_note.h"

namespace brix {

struct DecodedMesh {
  SourceMesh mesh;
  // Why the mesh cannot be used, as an error; GetMesh returns it naming the
  // mesh.
  Outcome usable;
};

// Where a node of the hierarchy stands, by index: the mesh it places and
// the node it hangs under (kNoIndex for none).
struct NodeLink {
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
  std::size_t mesh = kNoIndex;
  std::size_t parent = kNoIndex;
};

struct DecodedScene {
  std::vector<DecodedMesh> meshes;
  std::vector<SourceMaterial> materials;  // file order; the first of a name is found
  std::vector<ObjectNode> nodes;
  // One per node, from a reader whose nodes place meshes (glTF), so that the
  // names the meshes are given (scene/mesh_names.h) reach the hierarchy;
  // empty otherwise.
  std::vector<NodeLink> nodeLinks;
  // What the reader left out or changed, in the order it did.
  std::vector<SceneNote> notes;
  // The name each material named too long for a scene is given, by its name
  // in the file (scene/mesh_names.h).
  std::unordered_map<std::string, std::string> materialNames;
  // Set by a reader that decodes a mesh only when it is fetched (glTF, where
  // any number of nodes may place one mesh, so that decoding them all at
  // once is bounded by nothing): fills a copy of meshes[index], or gives
  // why it cannot be used. Safe to call from several threads at once.
  std::function<Outcome(std::size_t index, SourceMesh& mesh)> decodeMesh;
};

// What the meshes of a scene cost when each is decoded as it is fetched
// (DecodedScene::decodeMesh), once for every node that places it, by any
// number of threads at once: every decoding takes what it allocates from
// one budget. Up to kShares decodings run at once, each with a share of
// it; one that needs more than its share runs again alone with the whole
// budget. Whether a mesh is read thus depends on the budget alone, never
// on how many nodes place it or how many threads fetch them, and the
// decodings together never allocate more than the budget.
class MeshDecodings {
public:
  static constexpr std::size_t kShares = 4;

  explicit MeshDecodings(long double budget) : budget_(budget) {}

  // Runs decode, which takes each allocation from the allowance it is
  // given (and may be run twice), and gives its outcome.
  Outcome Run(const std::function<Outcome(DecodeAllowance&)>& decode);

private:
  long double budget_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t sharing_ = 0;      // decodings with a share
  std::size_t waitingAlone_ = 0;  // decodings waiting to run alone
  bool alone_ = false;            // a decoding runs alone
};

// The first material of that name, or nullptr.
const SourceMaterial* FindDecodedMaterial(const DecodedScene& scene, std::string_view name);

// The errors below are Malformed ones without a file: GetMesh names the
// file and the mesh.

// Fails for a mesh named longer than the 3DS reader takes ("its name is
// longer than 63 characters", the name then cut as that reader logs it):
// a mesh named by NameDecodedMeshes (scene/mesh_names.h) never is. A
// material name of any length passes: the naming gives it the name the
// scene holds (GivenMaterialName) when the mesh is fetched.
Outcome CheckSceneNames(SourceMesh& mesh);

// Fills mesh.faces from three corners per triangle, after checking the mesh
// against what a 3DS scene can hold, in the 3DS reader's terms: more
// vertices than a 16-bit count holds, more than kMaxMeshTriangles
// triangles, a corner naming a vertex the mesh lacks, a point that is no
// finite number. Fails with the first problem found.
Outcome FinishMesh(SourceMesh& mesh, const std::vector<std::uint32_t>& corners);

// Fails with "point N has a coordinate that is not a finite number" for the
// first such point. A point with an infinite or NaN coordinate has no place
// in any file the engine reads: such a mesh is malformed, whatever its
// format.
Outcome CheckFinitePoints(const SourceMesh& mesh);

// "it has N vertices, more than 65535", for a count above kMaxMeshVertices.
Error VertexCountError(std::size_t count);

// "it has N triangles, more than ...", for a count above kMaxMeshTriangles.
Error TriangleCountError(std::size_t count);

// A colour component within 0 to 1 (0 for NaN); one within the rounding of
// six decimals of an 8-bit level k / 255 is that level, as a .3ds holds it.
float ColourComponent(double value);

// The longest mesh or material name a scene may hold, as from a 3DS file.
inline constexpr std::size_t kMaxSceneNameLength = 63;
// The most vertices one mesh may hold.
inline constexpr std::size_t kMaxMeshVertices = 65535;
// The most triangles one mesh may hold: four times its most vertices, more
// than a surface of that many vertices has (about twice as many).
inline constexpr std::size_t kMaxMeshTriangles = 4 * kMaxMeshVertices;

}  // namespace brix
