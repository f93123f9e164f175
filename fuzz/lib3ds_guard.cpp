// The scene reader promises to hand lib3ds only chunks that it has checked
// and rebuilt so that lib3ds cannot fail on them: every failed lib3ds read
// leaves a little of its process-wide state behind. The fuzz targets link
// with --wrap for the three reads the reader makes, so a lib3ds read that
// fails, or that reads or seeks past its chunk, is a finding.
#include <lib3ds/io.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include "fuzz/fuzz_check.h"

extern "C" {

Lib3dsBool __real_lib3ds_mesh_read(Lib3dsMesh* mesh, Lib3dsIo* io);
Lib3dsBool __real_lib3ds_material_read(Lib3dsMaterial* material, Lib3dsIo* io);
Lib3dsBool __real_lib3ds_node_read(Lib3dsNode* node, Lib3dsFile* file, Lib3dsIo* io);

Lib3dsBool __wrap_lib3ds_mesh_read(Lib3dsMesh* mesh, Lib3dsIo* io) {
  Lib3dsBool ok = __real_lib3ds_mesh_read(mesh, io);
  brix::fuzz::Expect(ok && !lib3ds_io_error(io), "lib3ds failed on a checked triangle mesh");
  return ok;
}

Lib3dsBool __wrap_lib3ds_material_read(Lib3dsMaterial* material, Lib3dsIo* io) {
  Lib3dsBool ok = __real_lib3ds_material_read(material, io);
  brix::fuzz::Expect(ok && !lib3ds_io_error(io), "lib3ds failed on a checked material");
  return ok;
}

Lib3dsBool __wrap_lib3ds_node_read(Lib3dsNode* node, Lib3dsFile* file, Lib3dsIo* io) {
  Lib3dsBool ok = __real_lib3ds_node_read(node, file, io);
  brix::fuzz::Expect(ok && !lib3ds_io_error(io), "lib3ds failed on a checked keyframer node");
  return ok;
}

}  // extern "C"
