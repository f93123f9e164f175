// What brix-convert prints for a batch of inputs: quiet, as it is and
// verbose; a failed input named on stderr; the progress line on a terminal.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <regex>
#include <string>
#include <vector>

#include "examples/example_scenes.h"
#include "tests/cli/run_program.h"

namespace brix {
namespace {

using namespace test;

class BatchOutputTest : public ::testing::Test {
protected:
  BatchOutputTest() {
    EXPECT_TRUE(examples::WriteExampleFiles(scenes.path()));
    WriteBytes(scenes.File("bad.obj"), "no statement here\n");
  }

  // Two good inputs around a failing one, two at once, each writing a file
  // of its own (chair.UNI, house.UNI).
  std::vector<std::string> Batch(std::vector<std::string> options) const {
    options.insert(options.end(),
                   {"--uni", "-j", "2", "-o", out.path(), "chair/chair.3ds", "bad.obj", "house/house.3ds"});
    return options;
  }

  TempDir scenes, out;
};

TEST_F(BatchOutputTest, QuietPrintsProblemsAndOneNamedClosingLinePerInput) {
  const ProgramResult quiet = RunConvert(Batch({"-q"}), scenes.path());
  EXPECT_EQ(quiet.exitStatus, 1);
  EXPECT_EQ(quiet.out,
            "'chair/chair.3ds': >>Import & creation successful\n"
            "The scene cannot be read: it holds no OBJ statement\n"
            "'bad.obj': >>Import or creation FAILED!\n"
            "'house/house.3ds': >>Import & creation successful\n");
  EXPECT_EQ(quiet.err,
            "brix-convert: 'bad.obj': the run failed: The scene cannot be read: it holds no OBJ statement\n");

  // As it is: the whole log, and the same line on stderr.
  const ProgramResult normal = RunConvert(Batch({}), scenes.path());
  EXPECT_EQ(normal.exitStatus, 1);
  EXPECT_EQ(normal.err, quiet.err);
  EXPECT_NE(normal.out.find("Reading chair/chair.3ds\nContains 8 meshes\n"), std::string::npos) << normal.out;

  // Verbose: the same log with each run's time after it.
  const ProgramResult verbose = RunConvert(Batch({"--verbose"}), scenes.path());
  EXPECT_EQ(verbose.exitStatus, 1);
  EXPECT_EQ(verbose.err, quiet.err);
  const std::regex took("'[a-z0-9/.]+' took [0-9]+\\.[0-9]{3} s\n");
  EXPECT_EQ(std::distance(std::sregex_iterator(verbose.out.begin(), verbose.out.end(), took), std::sregex_iterator()),
            3);
  EXPECT_EQ(std::regex_replace(verbose.out, took, ""), normal.out);

  // One input: its log says it all, stderr stays empty.
  const ProgramResult single = RunConvert({"-q", "--uni", "-o", out.path(), "bad.obj"}, scenes.path());
  EXPECT_EQ(single.exitStatus, 1);
  EXPECT_EQ(single.err, "");
  EXPECT_EQ(RunConvert({"-q", "-v", "bad.obj"}, scenes.path()).exitStatus, 2);
}

#ifndef _WIN32

// brix-convert with stderr on a pseudo-terminal and stdout into a file:
// what the terminal received.
std::string RunWithTerminalStderr(const std::vector<std::string>& args, const std::string& cwd,
                                  const std::string& stdoutPath) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return "no pseudo-terminal";
  const std::string slave = ::ptsname(master);
  const pid_t pid = StartProgram(BRIX_CONVERT_PATH, args, stdoutPath, "/dev/null", [&] {
    const int terminal = ::open(slave.c_str(), O_RDWR);
    return terminal >= 0 && ::dup2(terminal, 2) == 2 && ::chdir(cwd.c_str()) == 0;
  });
  std::string received;
  char buffer[4096];
  // The terminal reads EIO once the last program holding it has ended.
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) received.append(buffer, std::size_t(n));
    else if (n < 0 && errno == EINTR) continue;
    else break;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  return received;
}

TEST_F(BatchOutputTest, ProgressIsDrawnInPlaceOnATerminalOnly) {
  const std::string logFile = out.File("log.txt");
  const std::string terminal = RunWithTerminalStderr(Batch({}), scenes.path(), logFile);
  EXPECT_NE(terminal.find("[0/3] "), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("[3/3] 1 failed, "), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("brix-convert: 'bad.obj': the run failed: "), std::string::npos) << terminal;
  // It ends taken away: blanks over it, the cursor back at the start.
  const std::regex erased("\r +\r$");
  EXPECT_TRUE(std::regex_search(terminal, erased)) << terminal;
  // The log in the file holds nothing of it.
  EXPECT_EQ(ReadBytes(logFile).find('['), std::string::npos);

  // Quiet, or stderr no terminal: no progress.
  EXPECT_EQ(RunWithTerminalStderr(Batch({"-q"}), scenes.path(), logFile).find('['), std::string::npos);
  EXPECT_EQ(RunConvert(Batch({}), scenes.path()).err.find('['), std::string::npos);
}

#endif

}  // namespace
}  // namespace brix
