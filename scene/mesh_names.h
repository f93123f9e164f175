// The names of the meshes of a glTF or OBJ scene as the runs use them: every
// one usable as a file name and none given twice, so that each mesh makes its
// own files. (A .3ds keeps the names its author typed.) The names are a pure
// function of the scene, so every run, listing and build integration sees
// the same ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scene/decoded_scene.h"

namespace brix {

// The names the meshes named `names` (in scene order) are given:
// - an empty name takes `sceneName` (the scene file's base name);
// - a path separator ("/", "\") or control character becomes "_", and the
//   whole names "." and ".." become "_" and "__";
// - a name that an earlier mesh already has, in any ASCII letter case (the
//   engine's file systems do not tell "Body" from "body"), gets the lowest
//   suffix ".1", ".2", ... that gives a name no earlier mesh has and no mesh
//   of the scene was given by its author; the name is cut before the suffix
//   where both together would be longer than kMaxSceneNameLength;
// - a name longer than kMaxSceneNameLength is cut to that many bytes, never
//   inside a UTF-8 character, and where the cut name is one an earlier mesh
//   already has or an author gave, it gets the lowest free suffix as above.
// Markers (a name beginning with "_") never make a file of their own and
// are not suffixed, so that each still names its part; one too long is cut.
std::vector<std::string> UniqueMeshNames(const std::vector<std::string>& names, std::string_view sceneName);

// The name the material named `name` in the file is given in the scene:
// itself when it is no longer than kMaxSceneNameLength, else its cut name
// (scene.materialNames), or none when no material of the scene has it.
std::string GivenMaterialName(const DecodedScene& scene, const std::string& name);

// Gives the meshes of a decoded scene the names of UniqueMeshNames, from the
// base name of scenePath, adding a MeshRenamed note for each mesh renamed.
// Each material named longer than kMaxSceneNameLength is cut as a mesh name
// is and, where another material has the cut name, suffixed, with a
// MaterialRenamed note, and the meshes' material names follow (meshes
// decoded when fetched take theirs by GivenMaterialName). Then it names
// each node of the hierarchy after the mesh it
// places, a node that places none after itself (suffixed, without a log
// line, where a mesh has its name), and each node's parent as that parent is
// now named.
void NameDecodedMeshes(std::string_view scenePath, DecodedScene& scene);

}  // namespace brix
