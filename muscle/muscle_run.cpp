#include "muscle/muscle_run.h"

#include <optional>
#include <vector>

#include "common/display_text.h"
#include "common/host.h"
#include "common/path.h"
#include "muscle/list_files.h"
#include "muscle/muscle_mesh.h"
#include "muscle/muscle_message.h"
#include "writers/srf_writer.h"

namespace brix {

Status RunMuscleMode(const std::string& basePath, const std::string& srfPath) {
  WaitCursor waitCursor;

  // The candidates are fixed before anything is read. A bare file name has
  // no directory part, so the current directory is listed.
  std::vector<ListedFile> candidates = ListFiles(DirectoryOf(basePath) + "*.3ds");
  // The base is recognised as the same file, however its path is written.
  std::optional<FileIdentity> baseIdentity = IdentifyFile(basePath);

  AppendLog("Processing base mesh " + DisplayText(basePath) + "\r\n");
  BoxTransform box;
  PolyMeshPtr base;
  Status status = LoadMuscleMesh(basePath, box, MuscleMeshKind::Base, base);
  if (Failed(status)) return status;

  for (const ListedFile& candidate : candidates) {
    if (baseIdentity && candidate.identity == *baseIdentity) continue;
    AppendLog("Working on muscle " + DisplayText(candidate.path) + "\r\n");
    PolyMeshPtr variant;
    if (Failed(LoadMuscleMesh(candidate.path, box, MuscleMeshKind::Variant, variant))) {
      ShowMuscleMessage("'" + DisplayText(candidate.path) + "' corrupt - skipping", MessageIcon::Warning);
      continue;
    }
    if (variant->vertexCount != base->vertexCount || variant->indexCount != base->indexCount) {
      ShowMuscleMessage("'" + DisplayText(candidate.path) + "':\nVertex data not matching", MessageIcon::Warning);
      continue;  // the variant is released here
    }
    variant->name = BaseName(candidate.path).substr(0, PolyMesh::kMaxNameLength);
    variant->nextVariant = std::move(base->nextVariant);
    base->nextVariant = std::move(variant);
  }

  return WriteSrf(srfPath, *base);
}

}  // namespace brix
