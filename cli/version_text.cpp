#include "cli/version_text.h"

#include "scene/reader_libraries.h"
#include "scene/scene_format_texts.h"

#if __has_include("brix_commit.h")
#include "brix_commit.h"
#endif
#ifndef BRIX_COMMIT
#define BRIX_COMMIT "unknown"
#endif
#ifndef BRIX_VERSION
#define BRIX_VERSION "1.0"
#endif
#ifndef BRIX_BUILD_TYPE
#define BRIX_BUILD_TYPE "unknown"
#endif

namespace brix::cli {

std::string VersionText() {
  std::string text =
      "brix-convert " BRIX_VERSION "\ncommit " BRIX_COMMIT ", " BRIX_BUILD_TYPE " build\nreads " + SceneFormatNames();
  text += "\nwith ";
  const char* separator = "";
  for (const ReaderLibrary& library : ReaderLibraries()) {
    text += separator + library.name + " " + library.version;
    separator = ", ";
  }
  return text;
}

}  // namespace brix::cli
