// glTF 2.0 scenes (.gltf with its buffers, .glb) decoded into the records
// of the scene operations, as a 3DS export of the same scene holds them.
#pragma once

#include <string>
#include <string_view>

#include "common/read_file.h"
#include "common/run_context.h"
#include "scene/decoded_scene.h"
#include "scene/scene.h"

namespace brix {

// Decodes the glTF file at path, whose bytes are given (binary: a .glb).
// Meshes are the nodes of the default scene that carry a mesh, depth first,
// each named by its node (by its mesh when the node has none; made a file
// name of its own by NameDecodedMeshes, scene/mesh_names.h), its
// primitives' triangles merged, its positions in world space (the node's
// global transform, times the run's unit scale) turned from y up to z up as
// (x, y, z) -> (x, 0 - z, y) (a zero stays a zero without sign, as
// exporters print it), texture coordinates (u, 1 - v). Buffers may only be
// named below the scene's folder; images are never read, and an image named
// elsewhere gives only its file name as the texture map. A skinned mesh (a
// node with a skin) is placed in the skin's bind pose instead, its node's
// transform ignored. Triangle lists, strips and fans are read; points and
// lines are left out with a log line. A scene that cannot be read (empty,
// another glTF version, an extension it requires that Brix does not read,
// its JSON or a buffer unsound) is a Malformed error saying why.
// The file's bytes are kept while a .glb's buffer lies in them.
Outcome ReadGltfScene(const RunContext& run, const std::string& path, FileBytes file, bool binary, DecodedScene& scene);

// The same for bytes held elsewhere, taken as a copy.
Outcome ReadGltfScene(const RunContext& run, const std::string& path, std::string_view bytes, bool binary,
                      DecodedScene& scene);

}  // namespace brix
