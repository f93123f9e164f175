// The parent's half of reading FBX and Collada: the checks before assimp,
// then assimp in brix-assimp-reader, a child under limits whose answer is
// read as untrusted input; naming the meshes, which needs the scene's path.
#include "scene/assimp/assimp_scene.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "platform/child_process.h"
#include "scene/assimp/assimp_limits.h"
#include "scene/assimp/collada_checks.h"
#include "scene/assimp/fbx_counts.h"
#include "scene/assimp/scene_reply.h"
#include "scene/mesh_names.h"
#include "scene/text_encoding.h"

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

// A Collada document in UTF-16 (by its byte order mark) as the UTF-8 that
// assimp's XML parser reads; any other file as it is.
Outcome ColladaAsUtf8(FileBytes& file, SceneFormat format) {
  const TextEncoding encoding = EncodingByBom(file.view());
  if (format != SceneFormat::Collada || (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE))
    return {};
  Result<std::string> utf8 = Utf16ToUtf8(file.view().substr(BomLength(encoding)), encoding == TextEncoding::Utf16BE);
  if (!utf8) return std::move(utf8.error());
  FileBytes converted;
  converted.size = utf8.value().size();
  converted.data.reset(new char[converted.size]);
  std::copy(utf8.value().begin(), utf8.value().end(), converted.data.get());
  file = std::move(converted);
  return {};
}

std::string MegaBytes(std::uint64_t bytes) { return Num(bytes >> 20); }

// The reader's memory ran out: its limit, where it has one.
std::string OutOfMemoryText(const platform::ChildLimits& limits) {
  if (limits.addressSpaceBytes == 0) return "it ran out of memory";
  return "it needed more than " + MegaBytes(limits.addressSpaceBytes) + " MB";
}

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
      return "it answered with more than the " + MegaBytes(limits.outputBytes) +
             " MB Brix reads for a file of its size";
    case ChildEnd::CannotStart: return "it could not be started: " + SystemErrorText(child.systemCode);
  }
  return OutOfMemoryText(limits);
}

// An error of the reader's answer as Brix reports it: memory that ran out
// inside it is its limit, not Brix's.
Error ReaderError(Error error, const std::string& stopped, const platform::ChildLimits& limits) {
  if (error.kind != ErrorKind::OutOfMemory) return error;
  return Error::Malformed(stopped + OutOfMemoryText(limits));
}

// The shapes and placements of a scene read, kept until it is closed.
struct AssimpMeshes {
  std::vector<ReplyShape> shapes;
  std::vector<ReplyPlacement> placements;
  double fileUnit = 1;  // the file's, in metres
  double unitScale = 1;
};

// The mesh of a node: its shape's checks in their order around the names'
// check, then its points placed in world space times the file's unit and
// the run's unit scale.
Outcome PlaceShape(const AssimpMeshes& meshes, std::size_t index, SourceMesh& out) {
  const ReplyPlacement& placement = meshes.placements.at(index);
  const ReplyShape& shape = meshes.shapes[placement.shape];
  out.materialName = shape.materialName;
  if (!shape.usable && shape.failedBeforeNames) return shape.usable;
  if (Outcome names = CheckSceneNames(out); !names) return names;
  if (!shape.usable) return shape.usable;
  const Matrix4& world = placement.world;
  const double unit = meshes.fileUnit, unitScale = meshes.unitScale;
  out.vertices.reserve(shape.points.size());
  for (const Vector3& p : shape.points) {
    const Vector3d w = Transform(world, {p.x, p.y, p.z});
    out.vertices.push_back(
        {float(w.x * unit * unitScale), float(w.y * unit * unitScale), float(w.z * unit * unitScale)});
  }
  out.texCoords = shape.texCoords;
  std::vector<std::uint32_t> corners(shape.corners.begin(), shape.corners.end());
  // A mirroring placement turns the triangles' front: keep it by their order.
  if (Determinant3(world) < 0)
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) std::swap(corners[i + 1], corners[i + 2]);
  return FinishMesh(out, corners);
}

}  // namespace

bool AssimpScenesRead() { return true; }

Outcome ReadAssimpScene(const RunContext& run, const std::string& path, FileBytes file, SceneFormat format,
                        DecodedScene& scene) {
  scene = DecodedScene{};
  if (Outcome converted = ColladaAsUtf8(file, format); !converted) return InFile(std::move(converted), path);
  if (Outcome checked = CheckBeforeAssimp(file.view(), format); !checked) return InFile(std::move(checked), path);
  return ReadAssimpSceneApart(run, path, std::move(file), format, scene);
}

Outcome ReadAssimpSceneApart(const RunContext& run, const std::string& path, FileBytes file, SceneFormat format,
                             DecodedScene& scene) {
  const std::string_view bytes = file.view();
  scene = DecodedScene{};
  const std::string stopped = format == SceneFormat::Collada ? "the Collada reader stopped on this file: "
                                                             : "the FBX reader stopped on this file: ";
  const std::string program = platform::CompanionProgram(kReaderProgram);
  if (program.empty())
    return Error::At(
        ErrorKind::Malformed, path,
        std::string("Brix's FBX and Collada reader ") + kReaderProgram + " is missing from this installation");
  const platform::ChildLimits limits = AssimpReaderLimits(bytes.size());
  const std::vector<std::string> args = {format == SceneFormat::Collada ? "dae" : "fbx"};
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
  auto meshes = std::make_shared<AssimpMeshes>();
  meshes->shapes = std::move(reply.shapes);
  meshes->placements = std::move(reply.placements);
  meshes->fileUnit = reply.unit;
  meshes->unitScale = run.scene.unitScale;
  for (ReplyShape& shape : meshes->shapes)
    if (!shape.usable) shape.usable = ReaderError(std::move(shape.usable.error()), stopped, limits);
  scene = std::move(reply.scene);
  if (meshes->fileUnit != 1)
    scene.notes.insert(scene.notes.begin(), {SceneNote::Kind::UnitApplied, {}, UnitText(meshes->fileUnit), 0});
  NameDecodedMeshes(path, scene);
  // Each mesh is made when it is fetched: one node's arrays at a time.
  scene.decodeMesh = [meshes](std::size_t index, SourceMesh& mesh) -> Outcome {
    try {
      Outcome decoded = PlaceShape(*meshes, index, mesh);
      if (!decoded) mesh.vertices.clear();
      return decoded;
    } catch (const std::bad_alloc&) {
      return Error::OutOfMemory();
    }
  };
  return {};
}

}  // namespace brix
