// brix-inspect --png: the built program draws the preview sheets of what the
// examples write, and refuses what it cannot draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "examples/example_scenes.h"
#include "tests/cli/run_program.h"
#include "tests/support/png_read.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;

ProgramResult Inspect(const std::vector<std::string>& args) { return RunProgram(BRIX_INSPECT_PATH, args); }

// The example's files, converted into out.
class InspectPngTest : public testing::Test {
protected:
  // Runs before each test with new temporary folders, so no picture or converted file carries over
  // from one test to the next.
  void SetUp() override {
    ASSERT_TRUE(examples::WriteExampleFiles(examples_.path()));
    const std::vector<std::vector<std::string>> conversions = {
        {"--furn", "-o", out_.File("chair"), examples_.File("chair/chair.3ds")},
        {"--srf", "-o", out_.File("figure"), "--uni", examples_.File("figure/figure.3ds")},
        {"--bldg", "-o", out_.File("house"), examples_.File("house/house.3ds")},
        {"--muscle", "-o", out_.File("face"), examples_.File("face/face.3ds")},
    };
    for (const auto& args : conversions) {
      // The rows keep the output folder as their third word, right after the mode and -o; an
      // option put ahead of -o would break this.
      std::filesystem::create_directories(args[2]);
      ASSERT_EQ(RunConvert(args).exitStatus, 0) << args.back();
    }
  }

  // Pictures have a folder apart from the converted files, which lets a test put a UNI there
  // without the SRF files of its parts.
  TempDir examples_, out_, pictures_;
};

// How many different colours a picture holds: a drawn sheet has many.
int Colours(const preview::Image& image) {
  // Looks at every third pixel in both directions, so details smaller than that can be missed. The
  // result is a lower bound on the colours in the picture.
  std::vector<std::uint32_t> seen;
  for (int y = 0; y < image.height; y += 3)
    for (int x = 0; x < image.width; x += 3) {
      const std::uint32_t rgb = preview::PixelAt(image, x, y);
      if (std::find(seen.begin(), seen.end(), rgb) == seen.end()) seen.push_back(rgb);
      // The 51st colour ends the count and the result is capped at 50, which also keeps the linear
      // search above short.
      if (seen.size() > 50) return 50;
    }
  return static_cast<int>(seen.size());
}

TEST_F(InspectPngTest, DrawsSurfacesAndBuildingsAtTheSizeAsked) {
  // Rows without --size pin the default sheet: 800x800 for surfaces and furniture, 1100x600 for a
  // building. The "1200X700" row shows that a capital X separates the numbers as well.
  const struct {
    std::vector<std::string> args;
    preview::Size size;
  } cases[] = {
      {{out_.File("chair/2back.SRF")}, preview::Size{800, 800}},
      {{"--size", "640x480", out_.File("chair/1seat.SRF")}, preview::Size{640, 480}},
      {{out_.File("house/house.Bldg")}, preview::Size{1100, 600}},
      {{"--size", "1200X700", out_.File("house/house.Bldg")}, preview::Size{1200, 700}},
      {{"--variant", "smile", out_.File("face/face.SRF")}, preview::Size{800, 800}},
      {{out_.File("chair/chair.Furn")}, preview::Size{800, 800}},
      {{"--size", "900x700", out_.File("figure/figure.UNI")}, preview::Size{900, 700}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--png", pictures_.File("sheet.png")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult result = Inspect(args);
    EXPECT_EQ(result.exitStatus, 0) << c.args.back() << ": " << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    // Every row writes to the same sheet.png, so this also needs each run to replace the picture
    // of the one before.
    const preview::Image picture = DecodePng(ReadBytes(pictures_.File("sheet.png")));
    EXPECT_EQ(preview::SizeOf(picture), c.size) << c.args.back();
    // A sheet with nothing drawn on it would have few colours; 20 lies well below the cap of 50 in
    // Colours.
    EXPECT_GE(Colours(picture), 20) << c.args.back();
  }
}

TEST_F(InspectPngTest, SamePictureEveryTimeAndAVariantChangesIt) {
  const std::string face = out_.File("face/face.SRF");
  ASSERT_EQ(Inspect({"--png", pictures_.File("a.png"), face}).exitStatus, 0);
  ASSERT_EQ(Inspect({"--png", pictures_.File("b.png"), face}).exitStatus, 0);
  ASSERT_EQ(Inspect({"--png", pictures_.File("c.png"), "--variant", "frown", face}).exitStatus, 0);
  // The files are compared byte for byte, so the encoded PNG has to be the same on every run, not
  // just the pixels. A time stamp in the file would break this.
  EXPECT_EQ(ReadBytes(pictures_.File("a.png")), ReadBytes(pictures_.File("b.png")));
  EXPECT_NE(ReadBytes(pictures_.File("a.png")), ReadBytes(pictures_.File("c.png")));
}

TEST_F(InspectPngTest, RefusesWhatItCannotDraw) {
  const std::string png = pictures_.File("sheet.png");
  // The UNI is copied away from the SRF files it needs, so drawing it has to fail on the first
  // part, body.SRF.
  WriteBytes(pictures_.File("figure.UNI"), ReadBytes(out_.File("figure/figure.UNI")));
  const std::string seat = out_.File("chair/1seat.SRF");
  // 100 bytes are too few for the seat's surface, and the message has to give that length as the
  // offset where the file ends.
  WriteBytes(pictures_.File("cut.SRF"), ReadBytes(seat).substr(0, 100));
  // Status 2 is for a command line that asks for something impossible, including a variant the
  // file does not have; status 1 is for files that cannot be read or written. The size 10x10 has
  // the right form but is refused with the same message as "800". The folder "no" is not created,
  // which makes the last write fail.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;  // the start of the first line on stderr
  } cases[] = {
      {{"--png", png, examples_.File("figure/JointInfo.txt")},
       2,
       "brix-inspect: --png draws SRF, UNI, .Furn and .Bldg files: "},
      {{"--png", png, seat, out_.File("chair/2back.SRF")}, 2, "brix-inspect: --png: draws exactly one FILE"},
      {{"--png", png, "--size", "10x10", seat}, 2, "brix-inspect: --size: a size is WIDTHxHEIGHT"},
      {{"--png", png, "--size", "800", seat}, 2, "brix-inspect: --size: a size is WIDTHxHEIGHT"},
      {{"--size", "800x600", seat}, 2, "brix-inspect: --size requires --png"},
      {{"--variant", "smile", seat}, 2, "brix-inspect: --variant requires --png"},
      {{"--check", "--png", png, seat}, 2, "brix-inspect: --check excludes --png"},
      {{"--png", png, "--variant", "grin", out_.File("face/face.SRF")},
       2,
       "brix-inspect: " + out_.File("face/face.SRF") + " has no variant \"grin\""},
      {{"--png", png, pictures_.File("cut.SRF")}, 1, pictures_.File("cut.SRF") + ": offset 100: "},
      {{"--png", png, pictures_.File("missing.Bldg")}, 1, pictures_.File("missing.Bldg") + ": "},
      // A UNI whose parts' SRF files are not beside it names them.
      {{"--png", png, pictures_.File("figure.UNI")}, 1, pictures_.File("body.SRF") + ": "},
      {{"--png", pictures_.File("no/sheet.png"), seat},
       1,
       "brix-inspect: cannot write " + pictures_.File("no/sheet.png") + ": "},
  };
  for (const auto& c : cases) {
    const ProgramResult result = Inspect(c.args);
    EXPECT_EQ(result.exitStatus, c.status) << c.err;
    // Only the start of stderr is compared, so the rest of a message, such as the system's own
    // error text, may vary.
    EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
    // No refusal may leave a picture behind, not even an empty one. The rows share one path, so a
    // file left by an earlier row would fail the later ones too.
    EXPECT_FALSE(FileExists(png)) << c.err;
  }
}

}  // namespace
}  // namespace brix
