#include "muscle/muscle_run.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "common/display_text.h"
#include "common/ordered_work.h"
#include "common/run_context.h"
#include "common/path.h"
#include "common/read_file.h"
#include "muscle/list_files.h"
#include "muscle/muscle_mesh.h"
#include "muscle/muscle_message.h"
#include "muscle/pose_warnings.h"
#include "scene/scene_format.h"
#include "writers/srf_writer.h"

namespace brix {
namespace {

// How many pose files may be read ahead of the one the run takes next.
constexpr std::size_t kPoseWindow = 32;

}  // namespace

Status RunMuscleMode(const RunContext& run, const std::string& basePath, const std::string& srfPath) {
  WaitCursor waitCursor(*run.host);

  // The candidates, files of the base's own format, are fixed before
  // anything is read. A bare file name has no directory part, so the current
  // directory is listed.
  const MuscleTree tree{DirectoryOf(basePath), LinkedFolderOf(basePath)};
  std::vector<ListedFile> candidates = ListFiles(run, tree.folder + SameFormatPattern(basePath));
  // The base is recognised as the same file, however its path is written.
  std::optional<FileIdentity> baseIdentity = IdentifyFile(basePath);

  AppendLog(run, "Processing base mesh " + DisplayText(basePath) + "\r\n");
  BoxTransform box;
  PolyMeshPtr base;
  Status status = LoadMuscleMesh(run, basePath, box, MuscleMeshKind::Base, base);
  if (status == kRanOutOfMemory) return E_FAIL;
  if (Failed(status)) return status;

  // The pose files are read and moved into the base's box in parallel and
  // taken in list order, so the boxes, the log and the chain are those of
  // reading them one after the other.
  std::vector<const ListedFile*> poses;
  for (const ListedFile& candidate : candidates)
    if (!baseIdentity || !(candidate.identity == *baseIdentity)) poses.push_back(&candidate);
  struct Pose {
    Status status = E_FAIL;
    PolyMeshPtr mesh;
  };
  bool outOfMemory = false;
  Status warned = S_OK;  // E_FAIL when a strict run warned of a pose
  WorkInOrder<Pose>(
      run, poses.size(), kPoseWindow,
      [&](const RunContext& item, std::size_t i) {
        AppendLog(item, "Working on muscle " + DisplayText(poses[i]->path) + "\r\n");
        BoxTransform poseBox = box;
        Pose pose;
        pose.status = LoadMuscleMesh(item, poses[i]->path, poseBox, MuscleMeshKind::Variant, pose.mesh, &tree);
        // Only the positions of a variant are written.
        if (pose.mesh) std::vector<std::uint16_t>().swap(pose.mesh->indices);
        return pose;
      },
      nullptr,
      [&](std::size_t i, Pose& pose) {
        const std::string& path = poses[i]->path;
        if (pose.status == kLeadsOutsideTree || pose.status == kNoFileHandleLeft) return true;  // its box is shown
        if (pose.status == kRanOutOfMemory) {               // logged: the run stops
          outOfMemory = true;
          return false;
        }
        if (Failed(pose.status)) {
          ShowMuscleMessage(run, "'" + DisplayText(path) + "' corrupt - skipping", MessageIcon::Warning);
          return true;
        }
        PolyMeshPtr variant = std::move(pose.mesh);
        if (variant->vertexCount != base->vertexCount || variant->indexCount != base->indexCount) {
          ShowMuscleMessage(run, "'" + DisplayText(path) + "':\nVertex data not matching", MessageIcon::Warning);
          return true;  // the variant is released here
        }
        if (Failed(WarnOfPose(run, path, *base, *variant))) warned = E_FAIL;
        variant->name = BaseName(path).substr(0, PolyMesh::kMaxNameLength);
        variant->nextVariant = std::move(base->nextVariant);
        base->nextVariant = std::move(variant);
        return true;
      });
  if (outOfMemory) return E_FAIL;

  const Status written = ShowFileFailure(run, WriteSrf(run, srfPath, *base));
  return Failed(written) ? written : warned;
}

}  // namespace brix
