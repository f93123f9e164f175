// The engine's binary surface file: the triangles of one mesh with
// positions, normals and per-corner texture coordinates, then one named
// block of positions per variant. Little-endian on every host.
#pragma once

#include <memory>
#include <string>

#include "common/output_file.h"
#include "common/run_context.h"
#include "scene/poly_mesh.h"

namespace brix {

// Writes mesh to path (logging "Writing SRF '%s'\r\n" first). Fills the
// mesh's cornerUVs. Consumes the variant chain: each variant is released once
// its block is written, and mesh.nextVariant always points at the first one
// not yet written. Fails with the file's error when it cannot be created or
// a write failed (the earlier file of that name stays as it was), which the
// caller shows (ShowFileFailure); and with a Refused error, after a log
// line and with no file, when a value of the mesh or of a variant is not
// finite in single precision or the file would be beyond what its reader
// reads.
Outcome WriteSrf(const RunContext& run, const std::string& path, PolyMesh& mesh);

// Why WriteSrf would write no file for mesh at path (beyond single
// precision or the reader's limits), the log line without its end; empty
// when it would write one.
std::string SrfRefusal(const std::string& path, const PolyMesh& mesh);

// Replaced: the file is only checked and recorded (OutputFile::OpenReplaced),
// for one that a later file of the run replaces before anything reads it.
enum class SrfTarget { Written, Replaced };

// WriteSrf up to its commit: the whole file written into file, which the
// caller commits (its commit tells whether the file was written); otherwise
// what WriteSrf fails with, with file not open. Every log line and error is
// the same for a replaced target.
Outcome WriteSrfUncommitted(const RunContext& run, const std::string& path, PolyMesh& mesh, OutputFile& file,
                            SrfTarget target = SrfTarget::Written);

// An SRF file written up to its commit where a run works on its meshes in
// parallel, committed by the run when it takes the mesh.
struct PendingSrf {
  Outcome written;                   // what WriteSrfUncommitted gave
  std::unique_ptr<OutputFile> file;  // open when written succeeded
};
PendingSrf WritePendingSrf(const RunContext& run, const std::string& path, PolyMesh& mesh,
                           SrfTarget target = SrfTarget::Written);
// The failure of its writing, otherwise the outcome of its commit.
Outcome CommitPendingSrf(PendingSrf& srf);

}  // namespace brix
