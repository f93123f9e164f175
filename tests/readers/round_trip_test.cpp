// What the runs write reads back: every file of the examples and of a
// fixture of each run kind is well formed, and its records encode to its own
// bytes again.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/recording_host.h"
#include "examples/example_scenes.h"
#include "muscle/muscle_run.h"
#include "tests/readers/encode_records.h"
#include "tests/support/main_path_scenes.h"
#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"
#include "writers/building_run.h"
#include "writers/furniture_run.h"
#include "writers/general_import.h"
#include "writers/joint_descs.h"

namespace brix {
namespace {

using namespace test;

// The result includes the dot, as in ".Bldg", and keeps its case, so the comparisons with it are
// case-sensitive.
std::string Extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

// Reads path with the reader for its extension and returns the records'
// encoding; the problems of a file that does not read are added to failures.
std::string ReadAndEncode(const std::string& path, std::string& failures) {
  ReadProblems problems;
  std::string encoded;
  // Starts as a failure so that a path with no matching reader does not count as read; the list of
  // problems is then empty and the encoding stays empty.
  Outcome read = Error::At(ErrorKind::Refused, path, "");
  const std::string extension = Extension(path);
  if (extension == ".SRF") {
    SrfFile srf;
    read = ReadSrf(path, problems, srf);
    encoded = EncodeSrf(srf);
  } else if (extension == ".UNI") {
    UniFile uni;
    read = ReadUni(path, problems, uni);
    encoded = EncodeUni(uni);
  } else if (extension == ".Furn") {
    FurnFile furn;
    read = ReadFurn(path, problems, furn);
    encoded = EncodeFurn(furn);
  } else if (extension == ".Bldg") {
    BldgFile bldg;
    read = ReadBldg(path, problems, bldg);
    encoded = EncodeBldg(bldg);
  } else {
    failures += path + ": no reader for this file\n";
  }
  // The records are encoded even after a failed read, so callers have to look at failures as well
  // as at the returned bytes.
  if (!read)
    for (const Error& problem : problems) failures += FormatProblem(problem) + "\n";
  return encoded;
}

// Gives each test three folders of its own: one for the examples, one for scenes built in the test
// and one for output. Keeping inputs out of the output folder is what lets its listing be compared
// with an exact list of names.
class RoundTripTest : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so no test works on examples that were
  // not written.
  void SetUp() override { ASSERT_TRUE(examples::WriteExampleFiles(examples.path())); }

  // Every file in the output folder reads back to its own bytes; the folder
  // holds exactly the names given.
  void ExpectOutputReadsBack(const std::vector<std::string>& names) {
    // The vectors are compared in order, so names must be listed in the order DirectoryEntries
    // returns them.
    EXPECT_EQ(DirectoryEntries(out.path()), names);
    for (const std::string& name : DirectoryEntries(out.path())) {
      // Fresh for each file, so one bad file does not make the ones after it fail too.
      std::string failures;
      const std::string bytes = ReadBytes(out.File(name));
      const std::string encoded = ReadAndEncode(out.File(name), failures);
      EXPECT_EQ(failures, "") << name;
      EXPECT_EQ(encoded, bytes) << name;
    }
  }

  // Returns the full path, ready to hand to a run. The scene's name matters where no prefix is
  // given or where the run names a file after the scene, as figure.UNI is.
  std::string Scene(const std::string& name, const SceneBuilder& scene) {
    WriteBytes(dir.File(name), scene.Build());
    return dir.File(name);
  }

  TempDir examples;
  TempDir dir;
  TempDir out;
  // Declared before run, which is initialised with it: members are built in declaration order and
  // destroyed in reverse.
  RecordingHost host;
  RunContext run{host};
};

TEST_F(RoundTripTest, FigureExampleWithJointDescriptions) {
  JointDescList joints;
  ASSERT_TRUE(LoadJointDescs(joints, examples.File("figure/JointInfo.txt")));
  // Two descriptions for three joints: the joint left over shows below what a run writes without
  // one, default axes and a name joined from body and arm_r.
  ASSERT_EQ(joints.size(), 2u);
  ASSERT_EQ(RunGeneralImport(run, examples.File("figure/figure.3ds"), std::nullopt, out.path(), true, true, &joints),
            S_OK);
  ExpectOutputReadsBack({"arm_l.SRF", "arm_r.SRF", "body.SRF", "figure.UNI", "head.SRF"});

  ReadProblems problems;
  UniFile uni;
  ASSERT_TRUE(ReadUni(out.File("figure.UNI"), problems, uni));
  ASSERT_EQ(uni.joints.size(), 3u);
  EXPECT_EQ(uni.joints[1].name, "LeftShoulder");
  EXPECT_EQ(uni.joints[1].negated, (std::array<bool, 3>{false, true, false}));
  // The second number of the first pair.
  EXPECT_EQ((*uni.joints[1].ranges)[1], 160.0);
  EXPECT_TRUE(uni.joints[2].defaultAxes);
  EXPECT_EQ(uni.joints[2].name, "body_arm_r");
}

TEST_F(RoundTripTest, FigureWithTextureCoordinatesAndPrefix) {
  ASSERT_EQ(RunGeneralImport(run, Scene("figure.3ds", TexturedFigureScene()), std::string("fig_"), out.path(), true,
                             true, nullptr),
            S_OK);
  // The prefix goes in front of the mesh files only; the .UNI file keeps the scene's name.
  ExpectOutputReadsBack({"fig_arm.SRF", "fig_body.SRF", "figure.UNI"});

  ReadProblems problems;
  SrfFile srf;
  ASSERT_TRUE(ReadSrf(out.File("fig_arm.SRF"), problems, srf));
  ASSERT_EQ(srf.polygons.size(), 12u);
  // Polygons have four corners, so a triangle is stored with its third index repeated as the
  // fourth.
  for (const auto& polygon : srf.polygons) EXPECT_EQ(polygon[3], polygon[2]);
  // Corner 0 of each polygon carries the texture coordinate of its first
  // vertex, v turned over: the converted scene's (u, 1 - v) gives back v.
  for (std::size_t p = 0; p < srf.polygons.size(); ++p) {
    const std::uint32_t vertex = srf.polygons[p][0];
    // Multiples of 0.125 are exact in a float, so exact comparison works: vertex 3 has u = 0.375.
    EXPECT_EQ(srf.cornerUVs[0][p].u, vertex == 0 ? 0.0f : 0.125f * float(vertex)) << p;
  }
}

TEST_F(RoundTripTest, ChairExample) {
  ASSERT_EQ(RunFurniture(run, examples.File("chair/chair.3ds"), std::nullopt, out.path(), "SoulFurniture"), S_OK);
  ExpectOutputReadsBack({"1seat.SRF", "2back.SRF", "3leg.SRF", "4leg.SRF", "5leg.SRF", "6leg.SRF", "chair.Furn"});

  ReadProblems problems;
  FurnFile furn;
  ASSERT_TRUE(ReadFurn(out.File("chair.Furn"), problems, furn));
  ASSERT_TRUE(furn.seat);
  EXPECT_EQ(furn.seat->sides, "F");
  ASSERT_EQ(furn.parts.size(), 6u);
  // Both optionals are checked before the next line dereferences them; a part painted with a
  // texture map has paint but no rgb.
  ASSERT_TRUE(furn.parts[0].paint && furn.parts[0].paint->rgb);
  EXPECT_EQ(*furn.parts[0].paint->rgb, (std::array<int, 3>{180, 30, 30}));
}

TEST_F(RoundTripTest, FurnitureWithoutBoxWithTextureMapAndPrefix) {
  ASSERT_EQ(RunFurniture(run, Scene("table.3ds", TableScene()), std::string("t_"), out.path(), ""), S_OK);
  // Unlike the .UNI file of a figure, the .Furn file takes the prefix as its whole name: "t_"
  // gives "t_.Furn", with nothing left of "table".
  ExpectOutputReadsBack({"t_.Furn", "t_1top.SRF", "t_2leg.SRF"});
}

TEST_F(RoundTripTest, HouseExample) {
  ASSERT_EQ(RunBuilding(run, examples.File("house/house.3ds"), std::nullopt, out.path(), "SoulFurniture"), S_OK);
  ExpectOutputReadsBack({"chimney.SRF", "house.Bldg", "table.SRF"});
}

TEST_F(RoundTripTest, BuildingWithSeveralRegionsAndPrefix) {
  // The prefix is used as it stands, with no separator added: "ab" gives "ab.Bldg" and
  // "abchair.SRF".
  ASSERT_EQ(RunBuilding(run, Scene("house.3ds", RegionsScene()), std::string("ab"), out.path(), ""), S_OK);
  ExpectOutputReadsBack({"ab.Bldg", "abchair.SRF", "ablamp.SRF"});

  ReadProblems problems;
  BldgFile bldg;
  ASSERT_TRUE(ReadBldg(out.File("ab.Bldg"), problems, bldg));
  std::vector<std::int32_t> numbers;
  for (const BldgRegion& region : bldg.regions) numbers.push_back(region.number);
  // Region numbers may have gaps and are not positions in the list; 0 and 65535 are the two ends
  // of the range the reader accepts.
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{0, 3, 12, 65535}));
}

TEST_F(RoundTripTest, FaceExampleWithItsVariants) {
  // This run is given the path of the output file itself, where the others take a folder.
  ASSERT_EQ(RunMuscleMode(run, examples.File("face/face.3ds"), out.File("face.SRF")), S_OK);
  ExpectOutputReadsBack({"face.SRF"});

  ReadProblems problems;
  SrfFile srf;
  ASSERT_TRUE(ReadSrf(out.File("face.SRF"), problems, srf));
  ASSERT_EQ(srf.variants.size(), 2u);
  EXPECT_EQ(srf.variants[0].name, "frown");
  EXPECT_EQ(srf.variants[1].name, "smile");
  // A variant is a full set of positions, one for each vertex of the base. The file stores no
  // count for them, so the sizes have to agree.
  for (const SrfVariant& variant : srf.variants) EXPECT_EQ(variant.positions.size(), srf.positions.size());
}

}  // namespace
}  // namespace brix
