#include "inspect/inspect_options.h"

#include <CLI/CLI.hpp>

#include "formats/engine_file_kinds.h"
#include "inspect/printers.h"

namespace brix::inspect {
namespace {

// Pictures from 64 to 4096 pixels on a side.
constexpr int kMinPngSide = 64, kMaxPngSide = 4096;

bool ParsePngSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 == text.size()) return false;
  const auto side = [](const std::string& digits, int& value) {
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(digits);
    return value >= kMinPngSide && value <= kMaxPngSide;
  };
  return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

std::string CheckPngSize(const std::string& text) {
  int width = 0, height = 0;
  if (ParsePngSize(text, width, height)) return {};
  return "a size is WIDTHxHEIGHT, each from " + std::to_string(kMinPngSide) + " to " + std::to_string(kMaxPngSide) +
         " pixels: " + text;
}

}  // namespace

ParsedInspectLine ParseInspectLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  ParsedInspectLine parsed;
  InspectOptions& o = parsed.options;
  CLI::App app{"brix-inspect: reads " + EngineKindList("and") + " files back, checks them and says what is in them.",
               "brix-inspect"};
  // "/out.png" is a path on every system, never a Windows-style option.
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", std::string("brix-inspect ") + BRIX_VERSION);
  app.footer(
      "Exit status: 0 when every FILE is well formed, 1 when any is not (or cannot be read, or the picture of "
      "--png or the scene of --gltf cannot be written, or a file a UNI or .Furn names is missing), 2 for a usage "
      "error (with --png also a FILE of no known kind, or a --variant it does not have; with --gltf "
      "an OUT that is neither .glb nor .gltf).");
  app.add_option("FILE", o.files, EngineKindList("or") + " files (the kind by the name's extension)")->required();
  CLI::Option* check = app.add_flag("--check", o.check, "validation only: one line per problem, nothing else");
  app.add_flag("--json", o.json, "the same content as one JSON document: an array of files");
  CLI::Option* dump = app.add_flag("--dump", o.dump, "every value, one per line, for diff")->excludes(check);
  CLI::Option* png =
      app.add_option("--png", o.png, "draws the preview of the one FILE (" + EngineKindList("or") + ") into OUT.png")
          ->type_name("OUT.png")
          ->excludes(check, dump);
  app.get_option("--json")->excludes(png);
  CLI::Option* gltf = app.add_option("--gltf", o.gltf, "writes the one FILE as a glTF 2.0 scene into OUT (.glb, or .gltf with its .bin)")
                          ->type_name("OUT")
                          ->excludes(check, dump, png);
  app.get_option("--json")->excludes(gltf);
  app.add_option("--prefix", o.prefix, "with --gltf: the name prefix the files were written with")
      ->type_name("TEXT")
      ->needs(gltf);
  std::string size;
  app.add_option("--size", size, "with --png: the picture's size in pixels")
      ->type_name("WxH")
      ->needs(png)
      ->check(CheckPngSize);
  app.add_option("--variant", o.variant, "with --png: the SRF variant drawn over the base's outline")
      ->type_name("NAME")
      ->needs(png);
  try {
    app.parse(argc, argv);
    if (!size.empty()) ParsePngSize(size, o.width, o.height);
    if (png->count() > 0 && o.files.size() != 1) throw CLI::ValidationError("--png", "draws exactly one FILE");
    if (gltf->count() > 0 && o.files.size() != 1) throw CLI::ValidationError("--gltf", "converts exactly one FILE");
  } catch (const CLI::CallForHelp& e) {
    out << app.help();
    parsed.exitStatus = 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    parsed.exitStatus = 0;
  } catch (const CLI::ParseError& e) {
    err << "brix-inspect: " << e.what() << "\n";
    parsed.exitStatus = kExitUsage;
  }
  return parsed;
}

int RunInspect(const InspectOptions& options, std::ostream& out) {
  // Each file is printed as soon as it is read and let go before the next:
  // what is held at once is one file's records.
  bool allWellFormed = true;
  std::optional<JsonPrinter> json;
  if (options.json)
    json.emplace(out, options.check  ? JsonContent::Problems
                      : options.dump ? JsonContent::Records
                                     : JsonContent::Summary);
  for (const std::string& file : options.files) {
    const FileReport report = InspectFile(file, options.dump);
    allWellFormed = allWellFormed && report.wellFormed();
    if (json) json->File(report);
    else if (options.check) PrintProblems(report, out);
    else if (options.dump) PrintDump(report, options.files.size() > 1, out);
    else PrintSummary(report, out);
  }
  if (json) json->Finish();
  return allWellFormed ? kExitWellFormed : kExitMalformed;
}

}  // namespace brix::inspect
