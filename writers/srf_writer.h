// The engine's binary surface file: the triangles of one mesh with
// positions, normals and per-corner texture coordinates, then one named
// block of positions per variant. Little-endian on every host.
#pragma once

#include <memory>
#include <string>

#include "common/output_file.h"
#include "common/run_context.h"
#include "common/status.h"
#include "scene/poly_mesh.h"

namespace brix {

// Writes mesh to path (logging "Writing SRF '%s'\r\n" first). Fills the
// mesh's cornerUVs. Consumes the variant chain: each variant is released once
// its block is written, and mesh.nextVariant always points at the first one
// not yet written. S_OK, E_ACCESSDENIED when the file cannot be created,
// E_FAIL when a write failed (the earlier file of that name stays as it was;
// both shown with ShowFileError),
// and E_FAIL with a log line and no file when a value of the mesh or of a
// variant is not finite in single precision.
Status WriteSrf(const RunContext& run, const std::string& path, PolyMesh& mesh);

// WriteSrf up to its commit: S_OK with the whole file written into file,
// which the caller commits (its commit tells whether the file was written);
// otherwise what WriteSrf returns, with file not open.
Status WriteSrfUncommitted(const RunContext& run, const std::string& path, PolyMesh& mesh, OutputFile& file);

// An SRF file written up to its commit where a run works on its meshes in
// parallel, committed by the run when it takes the mesh.
struct PendingSrf {
  Status written = S_OK;             // what WriteSrfUncommitted returned
  std::unique_ptr<OutputFile> file;  // open when written succeeded
};
PendingSrf WritePendingSrf(const RunContext& run, const std::string& path, PolyMesh& mesh);
// The failure of its writing, otherwise the status of its commit.
Status CommitPendingSrf(const RunContext& run, PendingSrf& srf);

}  // namespace brix
