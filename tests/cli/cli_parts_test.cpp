// The parts of brix-convert: the command line, the console host, the
// ordered output and the placing of files written by several inputs.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "cli/console_host.h"
#include "cli/convert_options.h"
#include "cli/latest_input_wins.h"
#include "cli/ordered_output.h"
#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"

namespace brix::cli {
namespace {

using namespace brix::test;

// A stream into a temporary file, read back whenever asked.
class CapturedFile {
public:
  CapturedFile() : file_(std::tmpfile()) {}
  ~CapturedFile() { std::fclose(file_); }
  CapturedFile(const CapturedFile&) = delete;
  CapturedFile& operator=(const CapturedFile&) = delete;
  std::FILE* get() const { return file_; }
  std::string Text() const {
    std::fflush(file_);
    std::string text;
    std::rewind(file_);
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, n);
    std::fseek(file_, 0, SEEK_END);
    return text;
  }

private:
  std::FILE* file_;
};

TEST(OrderedOutputTest, LaterInputsWaitForTheEarlierOnes) {
  CapturedFile out, err;
  OrderedOutput output(3, out.get(), err.get());
  output.Write(2, Stream::Out, "2a\n");
  output.Write(1, Stream::Out, "1a\n");
  output.Write(1, Stream::Err, "1 box\n");
  output.Write(0, Stream::Out, "0a\n");  // the earliest input goes straight out
  EXPECT_EQ(out.Text(), "0a\n");
  output.Write(1, Stream::Out, "1b\n");
  output.Finish(2);
  output.Write(0, Stream::Err, "0 box\n");
  output.Write(0, Stream::Out, "0b\n");
  EXPECT_EQ(out.Text(), "0a\n0b\n");
  EXPECT_EQ(err.Text(), "0 box\n");
  output.Finish(0);  // input 1 takes over; input 2 waits for it
  EXPECT_EQ(out.Text(), "0a\n0b\n1a\n1b\n");
  EXPECT_EQ(err.Text(), "0 box\n1 box\n");
  output.Write(1, Stream::Out, "1c\n");
  EXPECT_EQ(out.Text(), "0a\n0b\n1a\n1b\n1c\n");
  output.Finish(1);
  EXPECT_EQ(out.Text(), "0a\n0b\n1a\n1b\n1c\n2a\n");
  EXPECT_FALSE(output.failed());
}

TEST(OrderedOutputTest, AFailedWriteIsReported) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  CapturedFile err;
  {
    OrderedOutput output(1, full, err.get());
    output.Write(0, Stream::Out, "lost\n");
    EXPECT_TRUE(output.failed());
  }
  std::fclose(full);
}

TEST(ConsoleHostTest, LogLinesEndInLineFeedsAndBoxesGoToStderr) {
  CapturedFile out, err;
  OrderedOutput output(1, out.get(), err.get());
  ConsoleHost host(output, 0);
  host.AppendLog("Reading a.3ds\r\n");
  host.AppendLog("");
  host.AppendLog("a\rb\r\n");  // a lone "\r" stays
  host.AppendLog("split\r");   // a line end split between texts
  host.AppendLog("\nnext\r\n\r\n");
  host.AppendLog("bare\n");  // a bare "\n" stays as it is
  host.ShowMessage("File Error", "File: x\nError: No such file or directory", MessageIcon::Error);
  host.AppendLog("last\r");
  host.Finish();
  EXPECT_EQ(out.Text(), "Reading a.3ds\na\rb\nsplit\nnext\n\nbare\nlast\r");
  EXPECT_EQ(err.Text(), "File Error: File: x\nError: No such file or directory\n");
}

TEST(LatestInputWinsTest, TheLatestInputsFileIsLeft) {
  TempDir dir;
  LatestInputWins files;
  const std::string target = dir.File("part.SRF");
  // put writes the input's bytes straight to the target, as a file of an
  // input left there.
  auto place = [&](std::size_t input, const std::string& bytes, const std::string& path) {
    return files.Place(input, path, [&] {
      WriteBytes(path, bytes);
      return 0;
    });
  };
  EXPECT_EQ(place(3, "three", target), 0);
  EXPECT_EQ(place(1, "one", target), 0);  // finished after 3: dropped
  EXPECT_EQ(ReadBytes(target), "three");
  EXPECT_EQ(place(5, "five", target), 0);
  EXPECT_EQ(place(5, "five again", target), 0);  // an input replaces its own file
  EXPECT_EQ(ReadBytes(target), "five again");
  EXPECT_EQ(place(4, "four", target), 0);
  EXPECT_EQ(ReadBytes(target), "five again");
  // The same file however its path is written.
  EXPECT_EQ(place(2, "two", dir.path() + "./part.SRF"), 0);
  EXPECT_EQ(ReadBytes(target), "five again");
  EXPECT_EQ(DirectoryEntries(dir.path()), std::vector<std::string>{"part.SRF"});
  // A put that fails reports its error, and its input has placed nothing.
  EXPECT_EQ(files.Place(9, dir.File("other.SRF"), [] { return 5; }), 5);
  EXPECT_EQ(place(8, "eight", dir.File("other.SRF")), 0);
  EXPECT_EQ(ReadBytes(dir.File("other.SRF")), "eight");
}

ParsedCommandLine Parse(std::vector<std::string> args, std::string* err = nullptr) {
  std::vector<const char*> argv{"brix-convert"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream outStream, errStream;
  ParsedCommandLine parsed = ParseCommandLine(int(argv.size()), argv.data(), outStream, errStream);
  if (err) *err = errStream.str();
  return parsed;
}

TEST(CommandLineTest, OptionsFillTheRequest) {
  ParsedCommandLine defaults = Parse({"a.3ds"});
  ASSERT_FALSE(defaults.exitStatus);
  const ConversionRequest& d = defaults.options.request;
  EXPECT_EQ(d.outputDir, "");
  EXPECT_EQ(d.namePrefix, "");
  EXPECT_EQ(d.soulClass, "SoulFurniture");
  EXPECT_FALSE(d.genSrf || d.genTemplate || d.useJointInfo || d.muscleMode || d.genFurn || d.genBldg);
  EXPECT_EQ(defaults.options.jobs, 1);
  EXPECT_FALSE(defaults.options.jointsPath);
  EXPECT_EQ(defaults.options.inputs, std::vector<std::string>{"a.3ds"});

  ParsedCommandLine all = Parse({"--muscle", "--furn", "a.3ds", "--bldg", "--srf", "--uni", "--joints", "j.txt", "-o",
                                 "out", "-p", "pre", "--soul", "Soul", "-j", "3", "--", "-b.3ds"});
  ASSERT_FALSE(all.exitStatus);
  const ConversionRequest& r = all.options.request;
  EXPECT_TRUE(r.muscleMode && r.genFurn && r.genBldg && r.genSrf && r.genTemplate && r.useJointInfo);
  EXPECT_EQ(r.outputDir, "out");
  EXPECT_EQ(r.namePrefix, "pre");
  EXPECT_EQ(r.soulClass, "Soul");
  EXPECT_EQ(all.options.jobs, 3);
  EXPECT_EQ(all.options.jointsPath, "j.txt");
  EXPECT_EQ(all.options.inputs, (std::vector<std::string>{"a.3ds", "-b.3ds"}));

  // Long forms with "=", empty values both ways; "--" ends the options.
  ParsedCommandLine longForms =
      Parse({"--output-dir=/o", "--prefix=", "--soul=", "--jobs=2", "x.3ds", "--", "--soul="});
  ASSERT_FALSE(longForms.exitStatus);
  EXPECT_EQ(longForms.options.request.outputDir, "/o");
  EXPECT_EQ(longForms.options.request.namePrefix, "");
  EXPECT_EQ(longForms.options.request.soulClass, "");
  EXPECT_EQ(longForms.options.jobs, 2);
  EXPECT_EQ(longForms.options.inputs, (std::vector<std::string>{"x.3ds", "--soul="}));
  ParsedCommandLine emptyArgs = Parse({"--soul", "", "-p", "", "-o", "", "x.3ds"});
  ASSERT_FALSE(emptyArgs.exitStatus);
  EXPECT_EQ(emptyArgs.options.request.soulClass, "");
  EXPECT_EQ(emptyArgs.options.inputs, std::vector<std::string>{"x.3ds"});
}

TEST(CommandLineTest, MuscleModeIsNamedByThePrefixOrTheInput) {
  ParsedCommandLine muscle = Parse({"--muscle", "/s/face.3ds", "rel/Other.3DS", "dir/"});
  EXPECT_EQ(RequestFor(muscle.options, "/s/face.3ds").namePrefix, "face");
  EXPECT_EQ(RequestFor(muscle.options, "rel/Other.3DS").namePrefix, "Other");
  EXPECT_EQ(RequestFor(muscle.options, "rel/Other.3DS").inputPath, "rel/Other.3DS");
  EXPECT_EQ(RequestFor(Parse({"--muscle", "-p", "FACE", "a.3ds"}).options, "/s/face.3ds").namePrefix, "FACE");
  // Without Muscle Mode no prefix means none.
  EXPECT_EQ(RequestFor(Parse({"--furn", "a.3ds"}).options, "/s/chair.3ds").namePrefix, "");
}

TEST(CommandLineTest, DepfileTargetsAreNamedOneAnOption) {
  // Each --depfile-target takes one NAME: the word after it is an INPUT.
  ParsedCommandLine stamp =
      Parse({"--depfile", "out.d", "--depfile-target", "stamp", "a.3ds", "--depfile-target=b c", "d.3ds"});
  ASSERT_FALSE(stamp.exitStatus);
  EXPECT_EQ(stamp.options.depfileTargets, (std::vector<std::string>{"stamp", "b c"}));
  EXPECT_EQ(stamp.options.inputs, (std::vector<std::string>{"a.3ds", "d.3ds"}));
  EXPECT_TRUE(Parse({"a.3ds"}).options.depfileTargets.empty());

  const struct {
    std::vector<std::string> args;
    std::string reason;
  } refused[] = {
      {{"--depfile-target", "stamp", "a.3ds"},
       "brix-convert: --depfile-target requires --depfile (see brix-convert --help)\n"},
      {{"--depfile", "out.d", "--depfile-target=", "a.3ds"},
       "brix-convert: --depfile-target: it is empty (see brix-convert --help)\n"},
  };
  for (const auto& c : refused) {
    std::string reason;
    EXPECT_EQ(Parse(c.args, &reason).exitStatus, kExitUsage) << c.reason;
    EXPECT_EQ(reason, c.reason);
  }
}

TEST(CommandLineTest, MistypedOptionsGetTheNearestOne) {
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{"--frun", "a.3ds"},
       "brix-convert: The following argument was not expected: --frun; did you mean --furn? (see brix-convert "
       "--help)\n"},
      {{"--jbos=2", "a.3ds"},
       "brix-convert: The following argument was not expected: --jbos=2; did you mean --jobs? (see brix-convert "
       "--help)\n"},
      {{"--outputdir", "o", "a.3ds"},
       "brix-convert: The following argument was not expected: --outputdir; did you mean --output-dir? (see "
       "brix-convert --help)\n"},
      {{"--zzz", "a.3ds"}, "brix-convert: The following argument was not expected: --zzz (see brix-convert --help)\n"},
      // An option typed as a subcommand, and no such file.
      {{"furn", "a.3ds"}, "brix-convert: 'furn' is no file; did you mean --furn? (see brix-convert --help)\n"},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_EQ(Parse(c.args, &reason).exitStatus, kExitUsage) << c.reason;
    EXPECT_EQ(reason, c.reason);
  }
}

TEST(CommandLineTest, HelpGoesToStdout) {
  std::vector<const char*> argv{"brix-convert", "--help"};
  std::ostringstream out, err;
  ParsedCommandLine parsed = ParseCommandLine(2, argv.data(), out, err);
  EXPECT_EQ(parsed.exitStatus, kExitSuccess);
  EXPECT_NE(out.str().find("Usage: brix-convert"), std::string::npos);
  EXPECT_EQ(err.str(), "");
  std::string reason;
  EXPECT_EQ(Parse({"--muscle"}, &reason).exitStatus, kExitUsage);
  EXPECT_EQ(reason, "brix-convert: INPUT is required (see brix-convert --help)\n");
}

}  // namespace
}  // namespace brix::cli
