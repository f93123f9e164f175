// Whatever a writer writes, its reader reads back: at the shared limits
// (formats/file_limits.h, srf_format::kMaxVariants) a file is written and
// read; one step beyond, the writer refuses it with a log line and writes
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/recording_host.h"
#include "formats/file_limits.h"
#include "formats/srf_format.h"
#include "readers/srf_reader.h"
#include "readers/uni_reader.h"
#include "tests/support/scene_builder.h"
#include "writers/srf_writer.h"
#include "writers/uni_writer.h"

namespace brix {
namespace {

using namespace test;

// A template of parts parts: one TEMPLATE line and three lines per part.
Status WriteParts(const RunContext& run, const std::string& path, std::size_t parts) {
  std::vector<PolyMesh> meshes(parts);
  std::vector<const PolyMesh*> pointers;
  for (std::size_t i = 0; i < parts; ++i) {
    meshes[i].name = "p" + std::to_string(i);
    meshes[i].boundsMax = {1, 1, 1};
    pointers.push_back(&meshes[i]);
  }
  return ShowFileFailure(run, WriteTemplate(run, path, "t", pointers, {}));
}

// A surface of one vertex with variants variants.
Status WriteVariants(const RunContext& run, const std::string& path, std::size_t variants) {
  PolyMesh mesh;
  mesh.vertices = {{{0, 0, 0}, {0, 0, 1}, {}}};
  mesh.vertexCount = 1;
  PolyMeshPtr* next = &mesh.nextVariant;
  for (std::size_t i = 0; i < variants; ++i) {
    *next = std::make_unique<PolyMesh>();
    (*next)->name = "v";
    (*next)->vertices = mesh.vertices;
    (*next)->vertexCount = 1;
    next = &(*next)->nextVariant;
  }
  return ShowFileFailure(run, WriteSrf(run, path, mesh));
}

bool ReadsBack(const std::string& path) {
  ReadProblems problems;
  if (path.ends_with(".UNI")) {
    UniFile uni;
    return ReadUni(path, problems, uni).ok();
  }
  SrfFile srf;
  return ReadSrf(path, problems, srf).ok();
}

TEST(FileLimitsRegressionTest, WritersRefuseWhatTheReadersWouldNot) {
  constexpr std::size_t kMostParts = (file_limits::kMaxTextLines - 1) / 3;
  struct Case {
    const char* name;
    std::function<Status(const RunContext&, const std::string&)> write;
    bool written;
    std::string log;  // after "'PATH' is not written: it would have "
  };
  const std::vector<Case> cases = {
      {"most.UNI", [](const RunContext& run, const std::string& p) { return WriteParts(run, p, kMostParts); }, true,
       ""},
      {"over.UNI", [](const RunContext& run, const std::string& p) { return WriteParts(run, p, kMostParts + 1); },
       false, std::to_string(1 + 3 * (kMostParts + 1)) + " lines that are not empty, more than 262144"},
      {"most.SRF",
       [](const RunContext& run, const std::string& p) { return WriteVariants(run, p, srf_format::kMaxVariants); },
       true, ""},
      {"over.SRF",
       [](const RunContext& run, const std::string& p) { return WriteVariants(run, p, srf_format::kMaxVariants + 1); },
       false, "65537 variants, more than 65536"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    RecordingHost host;
    RunContext run(host);
    const std::string path = dir.File(c.name);
    EXPECT_EQ(c.write(run, path), c.written ? S_OK : E_FAIL) << c.name;
    EXPECT_EQ(std::filesystem::exists(path), c.written) << c.name;
    if (c.written) {
      EXPECT_TRUE(ReadsBack(path)) << c.name;
    } else {
      EXPECT_NE(host.log.find("'" + path + "' is not written: it would have " + c.log + "\r\n"), std::string::npos)
          << host.log;
    }
  }
}

}  // namespace
}  // namespace brix
