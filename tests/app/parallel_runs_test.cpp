// The runs work on their meshes and pose files in parallel: every log text,
// message box, status and output byte must be those of working on them one
// after the other on one thread. Scenes with many meshes and failures in the
// middle: a name that cannot be used, an SRF file that cannot be created, one
// that fails while it is written, two meshes writing the same file, and a
// malformed mesh that stops the run; Muscle Mode with a corrupt and a
// mismatching pose file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/dispatch.h"
#include "common/ordered_work.h"
#include "common/host.h"
#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;

MeshSpec Grid(const std::string& name, int side, float shift) {
  MeshSpec m;
  m.name = name;
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      m.points.push_back({float(c) + shift, float(r), float((c * 7 + r * 3) % 5) * 0.25f + shift * 0.5f});
      m.texCoords.push_back({float(c) / float(side), float(r) / float(side)});
    }
  auto at = [side](int r, int c) { return std::uint16_t(r * side + c); };
  for (int r = 0; r + 1 < side; ++r)
    for (int c = 0; c + 1 < side; ++c) {
      m.faces.push_back({at(r, c), at(r, c + 1), at(r + 1, c + 1)});
      m.faces.push_back({at(r, c), at(r + 1, c + 1), at(r + 1, c)});
    }
  return m;
}

std::string PartName(int i) { return "part" + std::to_string(1000 + i).substr(1); }

// 200 meshes of a figure; where the scene is to stop the run, mesh 170 uses
// a vertex it does not have.
std::string Figure(bool withMalformedMesh) {
  SceneBuilder b;
  for (int i = 0; i < 200; ++i) {
    std::string name = PartName(i);
    int side = 8;
    if (i == 57) name = "bad/name";    // refused
    if (i == 90) name = "_part010";    // the marker of part010
    if (i == 120) side = 60;           // an SRF file larger than the size limit
    if (i == 180) name = PartName(5);  // writes part005.SRF again
    MeshSpec mesh = Grid(name, side, float(i));
    if (withMalformedMesh && i == 170) mesh.faces[3] = {0, 1, 64};
    b.Mesh(mesh);
  }
  for (int i = 0; i < 200; ++i)
    b.Node({chunk::kObjectNode, PartName(i), std::uint16_t(i == 0 ? 0xFFFF : i - 1), std::uint16_t(i), ""});
  return b.Build();
}

// Log texts and message boxes in the one order they came in.
class SequenceHost final : public Host {
public:
  void AppendLog(std::string_view text) override { said.append("log ").append(text).append("\n"); }
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override {
    said.append("box ").append(caption).append("|").append(text).append("|");
    said.append(std::to_string(int(icon))).append("\n");
  }
  std::string said;
};

// What a run did, as text: status, log texts and message boxes, and every
// output file. oneThread: the run's items are worked on by its own thread.
std::string Outcome(const ConversionRequest& request, const std::string& out, bool oneThread = false) {
  SequenceHost host;
  RunContext run(host);
  if (oneThread) run.workers = nullptr;
  const Status status = DispatchRun(run, request, nullptr);
  std::string text = "status " + std::to_string(status) + "\n" + host.said;
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(out))
    files[entry.path().filename().string()] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path().string());
  for (const auto& [name, bytes] : files)
    text += "file " + name + " " + std::to_string(bytes.size()) + ":" + bytes + "\n";
  return text;
}

class ParallelRunsTest : public ::testing::Test {
protected:
  // The run on one thread, then in parallel, each into a fresh output
  // directory at the same path, in a child process whose files may not grow
  // past 100 KB.
  void ExpectSameAsOneThread(const ConversionRequest& request) {
    std::string outcomes[2];
    for (bool oneThread : {true, false}) {
      fs::remove_all(out);
      fs::create_directory(out);
      fs::create_directory(out + "/" + blocked);  // cannot be created
      outcomes[oneThread ? 0 : 1] = RunWithFileSizeLimit(100000, [&] { return Outcome(request, out, oneThread); });
    }
    EXPECT_EQ(outcomes[1], outcomes[0]);
    EXPECT_EQ(outcomes[0].find("<child failed>"), std::string::npos);
    checked = outcomes[0];
  }

  ConversionRequest Request(const std::string& input) const {
    ConversionRequest r;
    r.inputPath = input;
    r.outputDir = out + "/";
    r.soulClass = "SoulFurniture";
    return r;
  }

  TempDir scenes;
  TempDir work;
  const std::string out = work.File("out");
  std::string blocked = PartName(150) + ".SRF";
  std::string checked;  // the outcome both gave
};

TEST_F(ParallelRunsTest, GeneralImportWithFailuresOnTheWay) {
  WriteBytes(scenes.File("figure.3ds"), Figure(false));
  ConversionRequest request = Request(scenes.File("figure.3ds"));
  request.genSrf = request.genTemplate = true;
  ExpectSameAsOneThread(request);
  // The failures did happen, and the run went on to the template.
  EXPECT_NE(checked.find("status " + std::to_string(E_FAIL)), std::string::npos);
  EXPECT_NE(checked.find("bad/name"), std::string::npos);
  EXPECT_NE(checked.find("part150.SRF\nError: Is a directory"), std::string::npos);
  EXPECT_NE(checked.find("part120.SRF\nError: File too large"), std::string::npos);
  EXPECT_NE(checked.find("file figure.UNI"), std::string::npos);
  EXPECT_NE(checked.find("file part199.SRF"), std::string::npos);
}

TEST_F(ParallelRunsTest, GeneralImportStoppedByAMalformedMesh) {
  WriteBytes(scenes.File("figure.3ds"), Figure(true));
  ConversionRequest request = Request(scenes.File("figure.3ds"));
  request.genSrf = request.genTemplate = true;
  ExpectSameAsOneThread(request);
  EXPECT_NE(checked.find("is malformed"), std::string::npos);
  EXPECT_NE(checked.find("file part169.SRF"), std::string::npos);
  EXPECT_EQ(checked.find("file part170.SRF"), std::string::npos);
  EXPECT_EQ(checked.find("file figure.UNI"), std::string::npos);
}

TEST_F(ParallelRunsTest, GeneralImportOfTheTemplateAlone) {
  WriteBytes(scenes.File("figure.3ds"), Figure(false));
  ConversionRequest request = Request(scenes.File("figure.3ds"));
  request.genTemplate = true;
  ExpectSameAsOneThread(request);
  EXPECT_NE(checked.find("file figure.UNI"), std::string::npos);
}

// A chair of 150 parts, or a building of 150 sides and 150 objects, with a
// refused name, a file that cannot be created and one too large; where the
// scene is to stop the run, mesh 120 uses a vertex it does not have.
std::string Furniture(bool withMalformedMesh) {
  SceneBuilder b;
  b.WithoutKeyframer().Mesh(BoxMesh("BBOX", {-100, -100, -100}, {100, 100, 100}));
  for (int i = 0; i < 150; ++i) {
    MeshSpec mesh = Grid(i == 40 ? "1a/b" : "1" + PartName(i), i == 70 ? 60 : 8, float(i));
    if (withMalformedMesh && i == 120) mesh.faces[3] = {0, 1, 64};
    b.Mesh(mesh);
    if (i == 100) b.Mesh(BoxMesh("SIT_F", {0, 0, 0}, {10, 10, 5}));
  }
  return b.Build();
}

std::string Building(bool withMalformedMesh) {
  SceneBuilder b;
  b.WithoutKeyframer();
  for (int i = 0; i < 150; ++i) {
    const float x = float(i) * 10;
    b.Mesh(QuadMesh("E" + std::to_string(i / 30 + 1) + PartName(i),
                    {Vector3{x, 0, 0}, Vector3{x + 10, 0, 0}, Vector3{x + 10, 0, 10}, Vector3{x, 0, 10}}));
    MeshSpec object =
        Grid("O" + std::to_string(i / 30 + 1) + (i == 40 ? "_a/b" : "_" + PartName(i)), i == 70 ? 60 : 8, float(i));
    if (withMalformedMesh && i == 120) object.faces[3] = {0, 1, 64};
    b.Mesh(object);
  }
  return b.Build();
}

TEST_F(ParallelRunsTest, FurnitureAndBuildingWithFailuresOnTheWay) {
  struct Case {
    const char* input;
    std::string (*scene)(bool withMalformedMesh);
    bool ConversionRequest::*kind;
    std::string blocked;   // the SRF file that cannot be created
    std::string tooLarge;  // the one past the size limit
    const char* made;      // the file the run ends with
  };
  const Case cases[] = {
      {"chair.3ds", Furniture, &ConversionRequest::genFurn, "1" + PartName(90) + ".SRF", "1part070.SRF", "chair.Furn"},
      {"house.3ds", Building, &ConversionRequest::genBldg, PartName(90) + ".SRF", "part070.SRF", "house.Bldg"},
  };
  for (const Case& c : cases) {
    blocked = c.blocked;
    for (bool malformed : {false, true}) {
      SCOPED_TRACE(std::string(c.input) + (malformed ? ", stopped by a malformed mesh" : ", to the end"));
      WriteBytes(scenes.File(c.input), c.scene(malformed));
      ConversionRequest request = Request(scenes.File(c.input));
      request.*c.kind = true;
      ExpectSameAsOneThread(request);
      EXPECT_NE(checked.find(c.tooLarge + "\nError: File too large"), std::string::npos);
      EXPECT_NE(checked.find(c.blocked + "\nError: Is a directory"), std::string::npos);
      EXPECT_EQ(checked.find(std::string("file ") + c.made) == std::string::npos, malformed);
    }
  }
}

TEST_F(ParallelRunsTest, MuscleModeWithACorruptAndAMismatchingPose) {
  fs::create_directory(scenes.File("face"));
  auto pose = [](float shift, int side) {
    return SceneBuilder().WithoutKeyframer().Mesh(Grid("face", side, shift)).Build();
  };
  WriteBytes(scenes.File("face/face.3ds"), pose(0, 10));
  for (int i = 0; i < 40; ++i) {
    std::string bytes = pose(float(i + 1) * 0.01f, 10);
    if (i == 10) bytes = bytes.substr(0, 200);  // cut short: corrupt
    if (i == 20) bytes = pose(0.5f, 9);         // other vertex and face counts
    WriteBytes(scenes.File("face/pose" + std::to_string(100 + i) + ".3ds"), bytes);
  }
  ConversionRequest request = Request(scenes.File("face/face.3ds"));
  request.muscleMode = true;
  request.namePrefix = "face";
  ExpectSameAsOneThread(request);
  EXPECT_NE(checked.find("pose110.3ds' corrupt - skipping"), std::string::npos);
  EXPECT_NE(checked.find("pose120.3ds':\nVertex data not matching"), std::string::npos);
  EXPECT_NE(checked.find("file face.SRF"), std::string::npos);
}

}  // namespace
}  // namespace brix
