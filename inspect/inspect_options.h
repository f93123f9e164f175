// The command line of brix-inspect.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brix::inspect {

// Exit statuses.
inline constexpr int kExitWellFormed = 0;  // every file is well formed
inline constexpr int kExitMalformed = 1;   // a file is not, or cannot be read
inline constexpr int kExitUsage = 2;       // the command line cannot be used

struct InspectOptions {
  std::vector<std::string> files;
  bool check = false;  // problems only
  bool json = false;   // one JSON document
  bool dump = false;   // every value
  // --png OUT.png: the preview picture of the one FILE (an SRF or .Bldg
  // file, or a UNI or .Furn assembled with its SRF files); --size WxH its size (0 x 0: the sheet's own); --variant NAME the
  // SRF variant drawn over the base's outline.
  std::string png;
  int width = 0;
  int height = 0;
  std::optional<std::string> variant;
  // --gltf OUT.glb (or OUT.gltf with its OUT.bin): the one FILE as a glTF
  // scene; --prefix TEXT the name prefix its files were written with.
  std::string gltf;
  std::optional<std::string> prefix;
};

struct ParsedInspectLine {
  // Set when the program ends here with this status: after --help or
  // --version (printed to out) or a usage error (one line on err).
  std::optional<int> exitStatus;
  InspectOptions options;
};

ParsedInspectLine ParseInspectLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// Inspects every file and prints the form the options ask for. Returns the
// exit status: kExitWellFormed or kExitMalformed.
int RunInspect(const InspectOptions& options, std::ostream& out);

// --png: draws the one file's preview into options.png. Problems of the
// file go to err, one line each. Returns kExitWellFormed, kExitMalformed
// (a file that cannot be read or a picture that cannot be written) or
// kExitUsage (a file of another kind, or a variant it does not have).
int RunPng(const InspectOptions& options, std::ostream& err);

// --gltf: writes the one file's scene into options.gltf, atomically. A file
// that is not well formed gives no scene: its problems go to out as --check
// prints them. Returns kExitWellFormed, kExitMalformed (a file that cannot
// be read, is not well formed or lacks a file it names, or a scene that
// cannot be written; the reason on err for these last) or kExitUsage (a
// file of no known kind, an OUT that is neither .glb nor .gltf).
int RunGltf(const InspectOptions& options, std::ostream& out, std::ostream& err);

}  // namespace brix::inspect
