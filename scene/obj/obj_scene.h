// Wavefront OBJ scenes (.obj with its .mtl material libraries) decoded into
// the records of the scene operations, as a 3DS export of the same scene
// holds them.
#pragma once

#include <string>
#include <string_view>

#include "common/read_file.h"
#include "common/run_context.h"
#include "scene/decoded_scene.h"
#include "scene/scene.h"
#include "scene/scene_format.h"

namespace brix {

// Decodes the OBJ file at path, whose bytes are given. Meshes are its "o"
// and "g" groups that hold faces, in file order, each named by its group
// (made a file name of its own by NameDecodedMeshes, scene/mesh_names.h);
// its polygons become triangle fans; each distinct pair of position and
// texture vertex a group uses becomes one of its vertices, in the order of
// the positions in the file; positions (times the run's unit scale) turned from y up
// to z up as (x, y, z) -> (x, 0 - z, y) (a zero stays a zero without
// sign); texture coordinates as stored, since OBJ and 3DS both put v = 0
// at the bottom. Material libraries may only be
// named below the scene's folder; one that cannot be read is noted
// (scene.notes) and its materials are left out. The text is UTF-8 (a byte order mark left
// out) or UTF-16 with its byte order mark, converted to UTF-8. A scene
// that cannot be read (empty, nothing but comments, no OBJ statement, no
// text, UTF-32) is a Malformed error saying why, one that does not fit into
// memory an OutOfMemory error; where a line is at fault (a corner that
// cannot be read, a material library outside the folder, and for a mesh a
// face it cannot use) the reason starts "line N: " and the error's place
// is that line.
// The meshes' geometry is decoded here, into scene.meshes.
Outcome ReadObjScene(const RunContext& run, const std::string& path, std::string_view bytes, DecodedScene& scene);

// The same for the file's bytes, which the scene keeps: each mesh's
// geometry is decoded only when it is fetched (DecodedScene::decodeMesh),
// so that the scene holds its text, its positions and texture vertices and
// no mesh besides those being fetched.
// form is SceneFormat::Obj.
Outcome ReadObjScene(const RunContext& run, const std::string& path, FileBytes bytes, SceneFormat form,
                     DecodedScene& scene);

}  // namespace brix
