// One mesh of Muscle Mode: the base, normalised into the 100-unit box, or a
// variant moved by the same transform as the base.
#pragma once

#include <string>

#include "common/run_context.h"
#include "common/status.h"
#include "scene/poly_mesh.h"
#include "scene/vector3.h"

namespace brix {

// What NormalizeToBox did to the base mesh, in single precision.
struct BoxTransform {
  Vector3 centre;  // the centre of the base mesh's bounds
  Vector3 factor;  // per axis 100 / extent, or 1 on an axis flatter than 0.001
};

enum class MuscleMeshKind { Base, Variant };

// Loads the first mesh of a scene file. For the base it normalises the mesh
// and fills box; for a variant it moves every position p to (p - centre) *
// factor with box as given, and leaves its bounds uncomputed. A base's
// morph targets (glTF) are chained to it as variants, in their order and
// moved as a variant is.
// "'%s' not found or corrupt" box and E_ACCESSDENIED when the file cannot be
// opened (kNoFileHandleLeft and its own box where no file handle was left); E_FAIL without a box when its scene or mesh cannot be read, or it
// holds no mesh with vertices (the log says which: LogNoMesh, LogNoVertices
// of writers/run_scene.h), or a variant's moved position is beyond
// single precision (far outside the base's box). A scene of several meshes
// shows "More than one mesh in BASE.3DS - ignoring..." and uses the first.
// With a tree, the file is opened so that it cannot lead outside it (as
// OpenSceneBeneath does): one that does shows "'%s' leads outside the base
// mesh's folder - skipping" and gives kLeadsOutsideTree. Memory running out
// while the scene or its mesh is read is logged with the out-of-memory text
// (common/error_text.h) and gives kRanOutOfMemory: the run stops.
struct MuscleTree {
  std::string folder;  // a folder path that the path starts with, empty for the current one
  std::string linked;  // where the base's own links lead, when elsewhere (LinkedFolderOf)
};
Status LoadMuscleMesh(const RunContext& run, const std::string& path, BoxTransform& box, MuscleMeshKind kind,
                      PolyMeshPtr& mesh, const MuscleTree* tree = nullptr);

// A file refused for leading outside Muscle Mode's tree (its box is shown).
inline constexpr Status kLeadsOutsideTree = static_cast<Status>(0x80070011u);
// A file that could not be opened for want of a file handle: its box
// ("'%s' cannot be opened: Too many open files", " - skipping" after it for
// a variant) is shown.
inline constexpr Status kNoFileHandleLeft = static_cast<Status>(0x80070004u);
// A file whose reading ran out of memory (the log says so).
inline constexpr Status kRanOutOfMemory = static_cast<Status>(0x8007000Eu);

}  // namespace brix
