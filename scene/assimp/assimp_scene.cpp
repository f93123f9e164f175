// The parent's half of reading FBX and Collada: the checks before assimp,
// then assimp in brix-assimp-reader, a child under limits whose answer is
// read as untrusted input; naming the meshes, which needs the scene's path.
#include "scene/assimp/assimp_scene.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "platform/child_process.h"
#include "scene/assimp/assimp_limits.h"
#include "scene/assimp/collada_checks.h"
#include "scene/assimp/fbx_counts.h"
#include "scene/assimp/scene_reply.h"
#include "scene/mesh_names.h"

namespace brix {
namespace {

// Larger files are refused before assimp parses them: its parsers keep the
// whole document and their tokens in memory: an ASCII FBX takes about 24
// times its size.
constexpr std::size_t kMaxAssimpFileBytes = std::size_t(256) << 20;

constexpr const char* kReaderProgram = "brix-assimp-reader";

std::string Num(std::uint64_t n) { return FormatInt(std::int64_t(n)); }

Outcome CheckBeforeAssimp(std::string_view bytes, SceneFormat format) {
  if (bytes.empty()) return Error::Malformed("it is empty");
  if (bytes.size() > kMaxAssimpFileBytes)
    return Error::Malformed("it is larger than the " + Num(kMaxAssimpFileBytes >> 20) +
                            " MiB Brix reads of an FBX or Collada file");
  return format == SceneFormat::Collada ? CheckColladaText(bytes) : CheckFbxCounts(bytes);
}

// The unit scale as a hex float, read back exactly.
std::string ExactNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

std::string MegaBytes(std::uint64_t bytes) { return Num(bytes >> 20); }

// What ended the reader, in an author's terms.
std::string WhatHappened(const platform::ChildRun& child, const platform::ChildLimits& limits) {
  using platform::ChildEnd;
  switch (child.end) {
    case ChildEnd::Exited: return "it ended with exit status " + Num(std::uint64_t(child.exitCode));
    case ChildEnd::Crashed: return "it crashed (signal " + Num(std::uint64_t(child.signal)) + ")";
    case ChildEnd::Aborted: return "it aborted";
    case ChildEnd::OutOfTime: return "it ran longer than " + Num(limits.cpuSeconds) + " s";
    case ChildEnd::OutOfMemory: break;
    case ChildEnd::TooMuchOutput:
      return "it answered with more than the " + MegaBytes(limits.outputBytes) + " MB Brix reads for a file of its size";
    case ChildEnd::CannotStart: return "it could not be started: " + SystemErrorText(child.systemCode);
  }
  return "it needed more than " + MegaBytes(limits.addressSpaceBytes) + " MB";
}

// An error of the reader's answer as Brix reports it: memory that ran out
// inside it is its limit, not Brix's.
Error ReaderError(Error error, const std::string& stopped, const platform::ChildLimits& limits) {
  if (error.kind != ErrorKind::OutOfMemory) return error;
  return Error::Malformed(stopped + "it needed more than " + MegaBytes(limits.addressSpaceBytes) + " MB");
}

// The names' check of each mesh where the reader would have made it: after
// the checks of its counts, before its geometry's.
void CheckNamesInOrder(DecodedScene& scene, const std::vector<bool>& failedBeforeNames) {
  for (std::size_t i = 0; i < scene.meshes.size(); ++i) {
    DecodedMesh& decoded = scene.meshes[i];
    if (!decoded.usable && failedBeforeNames[i]) continue;
    if (Outcome names = CheckSceneNames(decoded.mesh); !names) {
      decoded.usable = std::move(names);
      decoded.mesh.vertices.clear();
    }
  }
}

}  // namespace

bool AssimpScenesRead() { return true; }

Outcome ReadAssimpScene(const RunContext& run, const std::string& path, FileBytes file, SceneFormat format,
                        DecodedScene& scene) {
  const std::string_view bytes = file.view();
  scene = DecodedScene{};
  if (Outcome checked = CheckBeforeAssimp(bytes, format); !checked) return InFile(std::move(checked), path);

  const std::string stopped =
      format == SceneFormat::Collada ? "the Collada reader stopped on this file: " : "the FBX reader stopped on this file: ";
  const std::string program = platform::CompanionProgram(kReaderProgram);
  if (program.empty())
    return Error::At(ErrorKind::Malformed, path,
                     std::string("Brix's FBX and Collada reader ") + kReaderProgram +
                         " is missing from this installation");
  const platform::ChildLimits limits = AssimpReaderLimits(bytes.size());
  const std::vector<std::string> args = {format == SceneFormat::Collada ? "dae" : "fbx",
                                         ExactNumber(run.scene.unitScale)};
  platform::ChildRun child = platform::RunConfinedChild(program, args, bytes, limits);
  file = FileBytes{};  // the child had them (bytes is no more); the reply is what is kept
  if (child.end != platform::ChildEnd::Exited || child.exitCode != 0)
    return Error::At(ErrorKind::Malformed, path, stopped + WhatHappened(child, limits));

  SceneReply reply;
  // The scene it decoded may take as much memory as its answer may be long.
  Outcome read = ReadSceneReply(child.output, std::size_t(limits.outputBytes), reply);
  child.output = {};
  if (!read) return Error::At(ErrorKind::Malformed, path, stopped + read.error().reason);
  if (!reply.read) return InFile(Outcome(ReaderError(std::move(reply.read.error()), stopped, limits)), path);
  for (DecodedMesh& decoded : reply.scene.meshes)
    if (!decoded.usable) decoded.usable = ReaderError(std::move(decoded.usable.error()), stopped, limits);
  scene = std::move(reply.scene);
  NameDecodedMeshes(path, scene);
  CheckNamesInOrder(scene, reply.failedBeforeNames);
  return {};
}

}  // namespace brix
