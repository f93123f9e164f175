// What a run logs for an error of the scene it reads, and the status it
// gives: every kind of error of a scene or of one of its meshes, memory
// running out among them, reads as one line.
#include <gtest/gtest.h>

#include <cerrno>

#include "common/error_text.h"
#include "common/recording_host.h"
#include "writers/run_scene.h"

namespace brix {
namespace {

// The system's codes for no file handle left, to the process and to the
// whole system.
#ifdef _WIN32
constexpr int kNoHandleLeft = 4, kNoHandleLeftInSystem = 4;  // ERROR_TOO_MANY_OPEN_FILES
#else
constexpr int kNoHandleLeft = EMFILE, kNoHandleLeftInSystem = ENFILE;
#endif

Error AtMesh(Error error, std::string name) {
  error.place = ErrorPlace::Mesh;
  error.name = std::move(name);
  return error;
}

TEST(RunErrorsTest, EachErrorReadsAsOneLogLine) {
  struct Case {
    const char* what;
    Error error;
    bool mesh;  // reported as a mesh's error
    std::string log;
    Status status;
  };
  const Case cases[] = {
      {"unreadable scene", Error::At(ErrorKind::Malformed, "a.gltf", "its JSON holds no object"), false,
       "The scene cannot be read: its JSON holds no object\r\n", E_FAIL},
      {"3DS chunks", Error::At(ErrorKind::Malformed, "a.3ds", ""), false, "", E_FAIL},
      {"missing file", Error::System(ErrorKind::CannotOpen, "a.3ds", 2), false, "", E_ACCESSDENIED},
      {"no file handle left", Error::System(ErrorKind::CannotOpen, "a.3ds", kNoHandleLeft), false,
       "The scene cannot be opened: " + SystemErrorText(kNoHandleLeft) + "\r\n", E_ACCESSDENIED},
      {"no file handle left in the system", Error::System(ErrorKind::CannotOpen, "a.3ds", kNoHandleLeftInSystem),
       false, "The scene cannot be opened: " + SystemErrorText(kNoHandleLeftInSystem) + "\r\n", E_ACCESSDENIED},
      {"scene out of memory", Error::OutOfMemory("a.obj"), false, "Out of memory: the run is stopped\r\n", E_FAIL},
      {"malformed mesh", AtMesh(Error::At(ErrorKind::Malformed, "a.obj", "a face uses vertex 5 of 4"), "a\nb"), true,
       "Mesh 'a\\x0Ab' is malformed: a face uses vertex 5 of 4\r\n", E_FAIL},
      {"mesh out of memory", AtMesh(Error::OutOfMemory("a.glb"), "Body"), true,
       "Out of memory: the run is stopped\r\n", E_FAIL},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    const RunContext run(host);
    const Status status = c.mesh ? ReportMeshError(run, c.error) : ReportSceneError(run, c.error);
    EXPECT_EQ(host.log, c.log) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_TRUE(host.messages.empty()) << c.what;
  }
}

TEST(RunErrorsTest, ErrorTextGivesTheSystemsTextTheReasonOrTheOutOfMemoryText) {
  EXPECT_EQ(ErrorText(Error::OutOfMemory("a.obj")), kOutOfMemoryText);
  EXPECT_EQ(ErrorText(Error::At(ErrorKind::Malformed, "a.obj", "it is empty")), "it is empty");
  EXPECT_EQ(ErrorText(Error::System(ErrorKind::CannotOpen, "a.obj", 2)), SystemErrorText(2));
}

}  // namespace
}  // namespace brix
