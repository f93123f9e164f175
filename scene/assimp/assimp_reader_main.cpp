// brix-assimp-reader: reads one FBX or Collada scene from stdin through
// assimp and writes the decoded scene (scene_reply.h) to stdout. Brix runs
// it apart, under limits, because assimp may crash or run away on hostile
// files. It may open no file.
//   brix-assimp-reader fbx|dae
// Exits 0 with the reply written, 2 for unusable arguments.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/child_process.h"
#include "platform/sanitizers.h"
#include "scene/assimp/assimp_decode.h"

// Under AddressSanitizer a crash of assimp ends the reader as it would end
// without it (by its signal), not as a sanitizer report with exit status 1:
// Brix tells the author what happened to the reader either way.
#if defined(BRIX_ADDRESS_SANITIZER)
extern "C" const char* __asan_default_options() {
  return "handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0";
}
#endif

namespace {

bool ReadAll(std::FILE* in, std::string& bytes) {
  char block[1 << 16];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, in)) > 0) bytes.append(block, got);
  return !std::ferror(in);
}

}  // namespace

int main(int argc, char** argv) {
  // assimp reads from memory through an I/O system that serves no file; the
  // system forbids the rest where it can.
  brix::platform::ForbidFileAccess();
  if (argc != 2) return 2;
  brix::SceneFormat format;
  if (std::strcmp(argv[1], "fbx") == 0) format = brix::SceneFormat::Fbx;
  else if (std::strcmp(argv[1], "dae") == 0) format = brix::SceneFormat::Collada;
  else return 2;

  brix::SceneReply reply;
  std::string answer;
  try {
    std::string bytes;
    if (!ReadAll(stdin, bytes)) return 2;
    reply = brix::DecodeAssimpScene(bytes, format);
    answer = brix::WriteSceneReply(reply);
  } catch (const std::bad_alloc&) {
    reply = {};
    reply.read = brix::Error::OutOfMemory();
    answer = brix::WriteSceneReply(reply);
  }
  if (std::fwrite(answer.data(), 1, answer.size(), stdout) != answer.size() || std::fflush(stdout) != 0) return 2;
  return 0;
}
