// FBX (binary and ASCII) and Collada scenes, read through assimp and
// decoded into the records of the scene operations as a 3DS export of the
// same scene holds them.
#pragma once

#include <string>
#include <string_view>

#include "common/read_file.h"
#include "common/run_context.h"
#include "scene/decoded_scene.h"
#include "scene/scene_format.h"

namespace brix {

// True when this build reads FBX and Collada (built with assimp).
bool AssimpScenesRead();

// Decodes the file at path, whose bytes are given, of the format content
// detection chose (SceneFormat::Fbx or SceneFormat::Collada). Meshes are
// the nodes that carry meshes, depth first, each named by its node (by its
// first mesh when the node has no name; made a file name of its own by
// NameDecodedMeshes, scene/mesh_names.h); a node's meshes (assimp splits
// one per material) merged back into one mesh whose material is the first
// one's; its positions in world space, in metres as the file's unit says
// (FBX UnitScaleFactor, Collada <unit>; noted when it is not the metre,
// refused when it is no positive number), times the run's unit scale, turned from
// the file's axes (FBX UpAxis, FrontAxis, CoordAxis; Collada up_axis) to
// z up; texture coordinates of the first set as stored (v = 0 at the
// bottom, as in a .3ds); vertices numbered in the order the triangles
// first use them, each distinct pair of position and texture coordinate
// once. FBX's helper nodes ("$AssimpFbx$") are folded into the node they
// serve; the artificial root is no node; cameras and lights are none.
// Nothing but the scene file is read: texture files are named, never
// opened, embedded textures never written. assimp runs apart, in
// brix-assimp-reader (platform::RunConfinedChild, under the limits of
// assimp_limits.h), after Brix's checks of the file; its answer is read as
// untrusted input (scene_reply.h). A scene that cannot be read is a
// Malformed error with assimp's reason, or Brix's where a bound refuses it;
// where the reader crashed, aborted, ran out of time or memory or answered
// with what does not read, "the FBX reader stopped on this file: " (or "the
// Collada reader ...") and what happened; a missing reader says so. In a
// build without assimp, every such file is refused saying so. A node whose
// meshes hold points or lines is noted (scene.notes): they are left out.
Outcome ReadAssimpScene(const RunContext& run, const std::string& path, FileBytes file, SceneFormat format,
                        DecodedScene& scene);

// As ReadAssimpScene, without Brix's checks of the file before assimp: the
// reader's own half, which must stand whatever the file holds (its tests
// hand it the files assimp crashes or hangs on, which the checks refuse).
Outcome ReadAssimpSceneApart(const RunContext& run, const std::string& path, FileBytes file, SceneFormat format,
                             DecodedScene& scene);

}  // namespace brix
