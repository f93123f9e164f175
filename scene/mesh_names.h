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
//   where both together would be longer than kMaxSceneNameLength.
// Markers (a name beginning with "_") never make a file of their own and
// are not suffixed, so that each still names its part. A name longer than
// kMaxSceneNameLength is left as it is: its mesh cannot be fetched.
std::vector<std::string> UniqueMeshNames(const std::vector<std::string>& names, std::string_view sceneName);

// Gives the meshes of a decoded scene the names of UniqueMeshNames, from the
// base name of scenePath, adding a MeshRenamed note for each mesh renamed;
// then names each node of the hierarchy after the mesh it
// places, a node that places none after itself (suffixed, without a log
// line, where a mesh has its name), and each node's parent as that parent is
// now named.
void NameDecodedMeshes(std::string_view scenePath, DecodedScene& scene);

}  // namespace brix
