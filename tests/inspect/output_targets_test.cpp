// Where brix-inspect --gltf and --png write, as brix-convert writes its
// depfile: a FIFO or a device is written through and stays what it is, a
// socket is refused, a link's target is replaced and the link kept, and a
// file past the file size limit is a write error with its message.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "common/path.h"
#include "examples/example_scenes.h"
#include "tests/cli/run_program.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;

#ifndef _WIN32

// One output option of brix-inspect and the file name it writes.
struct Output {
  std::string option;
  std::string name;
};

const Output kOutputs[] = {{"--gltf", "chair.glb"}, {"--gltf", "chair.gltf"}, {"--png", "chair.png"}};

// Reads what is written into a FIFO, on a thread of its own, from before
// the writer opens it until Received: a write end held open meanwhile keeps
// the reader from seeing the end before the writer came.
class FifoReader {
public:
  explicit FifoReader(const std::string& path)
      : reader_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)), holder_(::open(path.c_str(), O_WRONLY)) {
    ::fcntl(reader_, F_SETFL, 0);
    received_ = std::async(std::launch::async, [fd = reader_] {
      std::string bytes;
      char buffer[4096];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, std::size_t(n));
      return bytes;
    });
  }
  ~FifoReader() { Received(); }
  bool ok() const { return reader_ >= 0 && holder_ >= 0; }

  // Everything written, once the writer has closed it.
  std::string Received() {
    if (holder_ >= 0) ::close(holder_);
    holder_ = -1;
    if (!received_.valid()) return {};
    std::string bytes = received_.get();
    ::close(reader_);
    return bytes;
  }

private:
  int reader_, holder_;
  std::future<std::string> received_;
};

class InspectOutputTargetsTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(examples::WriteExampleFiles(examples_.path()));
    ASSERT_EQ(RunConvert({"--furn", "-o", files_.path(), examples_.File("chair/chair.3ds")}).exitStatus, 0);
    furn_ = files_.File("chair.Furn");
  }

  ProgramResult Inspect(const Output& output, const std::string& path) {
    return RunProgram(BRIX_INSPECT_PATH, {output.option, path, furn_});
  }

  // What the output is as a regular file of its name in a folder of its own.
  std::string Plain(const Output& output) {
    const std::string dir = work_.File("plain-" + output.name + "/");
    fs::create_directory(dir);
    EXPECT_EQ(Inspect(output, dir + output.name).exitStatus, 0);
    return ReadBytes(dir + output.name);
  }

  TempDir examples_, files_, work_;
  std::string furn_;
};

TEST_F(InspectOutputTargetsTest, AFifoIsWrittenThroughAndStaysAFifo) {
  for (const Output& output : kOutputs) {
    SCOPED_TRACE(output.name);
    const std::string expected = Plain(output);
    const std::string dir = work_.File("fifo-" + output.name + "/");
    fs::create_directory(dir);
    const std::string fifo = dir + output.name;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FifoReader reader(fifo);
    ASSERT_TRUE(reader.ok());
    const ProgramResult written = Inspect(output, fifo);
    EXPECT_EQ(written.exitStatus, 0) << written.err;
    EXPECT_EQ(written.err, "");
    EXPECT_EQ(reader.Received(), expected);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));

    // Without a reader it is an error at once, not a wait, and the FIFO stays.
    const ProgramResult unread = Inspect(output, fifo);
    EXPECT_EQ(unread.exitStatus, 1);
    EXPECT_EQ(unread.err, "brix-inspect: cannot write " + fifo + ": No such device or address\n");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
  }
}

// A listening socket at path, closed when it goes.
struct Socket {
  explicit Socket(const std::string& path) : fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) return;
    path.copy(address.sun_path, path.size());
    bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~Socket() { ::close(fd); }
  int fd;
  bool bound = false;
};

TEST_F(InspectOutputTargetsTest, ADeviceIsWrittenThroughAndASocketRefused) {
  for (const Output& output : kOutputs) {
    SCOPED_TRACE(output.name);
    const std::string dir = work_.File("socket-" + output.name + "/");
    fs::create_directory(dir);
    const std::string socketPath = dir + output.name;
    const Socket socket(socketPath);
    ASSERT_TRUE(socket.bound);
    const ProgramResult refused = Inspect(output, socketPath);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.err, "brix-inspect: cannot write " + socketPath + ": No such device or address\n");
    EXPECT_EQ(fs::status(socketPath).type(), fs::file_type::socket);
  }
  // Root could replace the machine's /dev/null if it went wrong: only an
  // unprivileged run writes to it, the FIFO's test covers the rest.
  if (::geteuid() != 0) {
    const ProgramResult discarded = Inspect({"--png", "null"}, "/dev/null");
    EXPECT_EQ(discarded.exitStatus, 0) << discarded.err;
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
  }
}

TEST_F(InspectOutputTargetsTest, ALinksTargetIsReplacedAndTheLinkKept) {
  for (const Output& output : kOutputs) {
    for (const bool targetExists : {true, false}) {
      SCOPED_TRACE(output.name + (targetExists ? ", the target exists" : ", no target yet"));
      const std::string expected = Plain(output);
      const std::string dir = work_.File("link-" + output.name + (targetExists ? "-old" : "-new") + "/");
      fs::create_directories(dir + "real");
      const std::string target = dir + "real/" + output.name;
      if (targetExists) WriteBytes(target, "old");
      const std::string link = dir + "link" + SplitPath(output.name).extension;
      fs::create_symlink("real/" + output.name, link);
      const ProgramResult written = Inspect(output, link);
      EXPECT_EQ(written.exitStatus, 0) << written.err;
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
      EXPECT_EQ(fs::read_symlink(link), "real/" + output.name);
      EXPECT_EQ(ReadBytes(target), expected);
      // The target alone beside itself, a .gltf's buffer beside it under its name.
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(dir + "real")) names.push_back(entry.path().filename().string());
      std::sort(names.begin(), names.end());
      const std::vector<std::string> expectedNames =
          SplitPath(output.name).extension == ".gltf" ? std::vector<std::string>{"chair.bin", "chair.gltf"}
                                              : std::vector<std::string>{output.name};
      EXPECT_EQ(names, expectedNames);
    }
  }
}

TEST_F(InspectOutputTargetsTest, AFilePastTheFileSizeLimitIsAWriteError) {
  for (const Output& output : kOutputs) {
    SCOPED_TRACE(output.name);
    const std::string dir = work_.File("limited-" + output.name + "/");
    fs::create_directory(dir);
    const std::string path = dir + output.name;
    const pid_t pid = StartProgram(BRIX_INSPECT_PATH, {output.option, path, furn_}, work_.File("out"),
                                   work_.File("err"), [] {
                                     ::signal(SIGXFSZ, SIG_DFL);
                                     rlimit bound{1000, 1000};
                                     return ::setrlimit(RLIMIT_FSIZE, &bound) == 0;
                                   });
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string written = SplitPath(output.name).extension == ".gltf" ? dir + "chair.bin" : path;
    EXPECT_EQ(ReadBytes(work_.File("err")), "brix-inspect: cannot write " + written + ": File too large\n");
    EXPECT_TRUE(fs::is_empty(dir));
  }
}

#else

TEST(InspectOutputTargetsTest, NotOnWindows) { GTEST_SKIP() << "FIFOs, sockets and resource limits are POSIX's"; }

#endif

}  // namespace
}  // namespace brix
