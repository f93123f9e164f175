// What a reader left out of a scene or changed in it while it read it:
// returned with the scene, for the run to tell the user.
#pragma once

#include <cstddef>
#include <string>

namespace brix {

struct SceneNote {
  enum class Kind {
    PrimitiveLeftOut,       // glTF: primitive `index` of mesh `name` holds no triangle list
    PointsAndLinesLeftOut,  // FBX, Collada: mesh `name` has points or lines
    LibraryUnreadable,      // OBJ: material library `name` cannot be read
    LibraryOutside,         // OBJ: material library `name` leads outside the scene's folder
    MeshRenamed,            // mesh `name` is given the name `given` (scene/mesh_names.h)
    MaterialRenamed,        // material `name` is given the name `given` (scene/mesh_names.h)
    WeightlessVertices,     // glTF: `index` vertices of skinned mesh `name` have no joint weight
    UnitApplied,            // FBX, Collada: positions are multiplied by the file's unit, `given` in metres
  };
  Kind kind = Kind::MeshRenamed;
  std::string name;
  std::string given;
  std::size_t index = 0;
};

}  // namespace brix
