// The .Bldg text file: the building's corner points, its building-wide
// objects, and per region its exterior sides, interior sides, portals and
// objects.
#pragma once

#include <string>
#include <vector>

#include "common/run_context.h"
#include "scene/poly_mesh.h"
#include "writers/region_table.h"
#include "writers/vertex_pool.h"

namespace brix {

// Everything one building run gathers from its scene.
struct Building {
  VertexPool pool;
  RegionTable regions;
  std::vector<PolyMeshPtr> objects;  // building-wide, in mesh order
};

// Writes the file through a temporary file, logging "Writing %d vertices" and
// "Writing %d region(s)". Fails with the file's error when it cannot be
// created or writing failed, which the caller shows (ShowFileFailure); with
// NotWritten (writers/file_limits_check.h), after a log line and with no
// file, when a value is not finite or the file is beyond the limits.
Outcome WriteBldg(const RunContext& run, const std::string& path, const std::string& objectName,
                  const std::string& soulClass, const Building& building);

}  // namespace brix
