// A surface file as the triangles a preview draws.
#pragma once

#include "previews/preview_mesh.h"
#include "readers/srf_reader.h"

namespace brix::preview {

// The base mesh of srf: its positions and normals, one triangle per polygon
// from its first three indexes (the fourth repeats the third).
PreviewMesh PreviewOfSrf(const SrfFile& srf);

}  // namespace brix::preview
