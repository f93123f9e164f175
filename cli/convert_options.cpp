#include "cli/convert_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "cli/help_layout.h"
#include "cli/version_text.h"
#include "common/ascii.h"
#include "common/display_text.h"
#include "common/path.h"
#include "platform/files.h"
#include "scene/scene_format_texts.h"

namespace brix::cli {
namespace {

// The formats named are those this build reads.
std::string Description() {
  return "Converts scenes (" + SceneFormatsDescribed() +
         ") into the engine's asset files, as the dialog's \"Create!\" does, without a window. Writes no settings.";
}

// One line a paragraph or list item: the help's layout wraps them.
constexpr const char* kFooter =
    "Runs: --muscle, else --furn, else --bldg, else the general import (--srf, --uni, --joints).\n"
    "\n"
    "Output: stdout gets every log line of each run, the closing \">>\" line included; stderr gets each message "
    "box as \"CAPTION: TEXT\" (Muscle Mode's warnings are captioned \"Brix\"). With several INPUTs each input's "
    "lines come together, in INPUT order, whatever --jobs is, and a failed input is named on stderr.\n"
    "\n"
    "For build systems: --list-outputs prints the files a run would write, one a line, in the order it would write "
    "them, and writes nothing (the output directory need not exist yet). --depfile writes a Makefile-syntax "
    "dependency file after the runs: the files written (or the --depfile-target names) as targets, every file and "
    "directory read as prerequisites. --report writes a JSON account of each input's run.\n"
    "\n"
    "Exit status:\n"
    "  0  every run succeeded\n"
    "  1  a run failed (its closing line says so; with --strict also a run that warned), or the log could not be "
    "written; with --list-outputs: a scene "
    "could not be opened or read\n"
    "  2  usage error: unknown option, missing INPUT, an output directory that does not exist (not asked for with "
    "--list-outputs), a general import with neither --srf nor --uni, a --joints file that cannot be read, a --prefix "
    "or --soul that is no name (holding \"/\", "
    "\"\\\" or a control character, or \".\" or \"..\"), an INPUT path holding a control character\n"
    "\n"
    "Examples:\n"
    "  brix-convert --srf --uni --joints JointInfo.txt -o out/ figure.3ds\n"
    "  brix-convert --furn -o out/ chair.3ds\n"
    "  brix-convert --bldg --soul SoulHouse -o out/ house.3ds\n"
    "  brix-convert --muscle -o out/ face/face.3ds\n"
    "  brix-convert --furn --unit-scale 100 -o out/ chair.glb   (metres to centimetres)\n"
    "  brix-convert --srf -j 4 -o out/ scenes/*.3ds\n"
    "  brix-convert --watch -q --furn -o out/ chair.gltf";

// CLI11's reasons are one line, but keep it so whatever they hold.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A whole number of at least 1.
CLI::Validator AtLeastOne() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        long long value = 0;
        if (CLI::detail::lexical_cast(text, value) && value >= 1) return {};
        return "'" + text + "' is not a whole number of at least 1";
      },
      "");
}

// A text that is not empty.
CLI::Validator NotEmpty() {
  return CLI::Validator([](const std::string& text) -> std::string { return text.empty() ? "it is empty" : ""; }, "");
}

// A finite number above 0 that is, as a float, at least the smallest normal
// one: a smaller factor would take every position to 0 or to a value of
// a few bits.
CLI::Validator PositiveFactor() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        double value = 0;
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value <= 0)
          return "'" + text + "' is not a number above 0";
        if (static_cast<float>(value) < std::numeric_limits<float>::min())
          return "'" + text + "' is below 1.17549435e-38, the smallest normal single-precision number";
        return {};
      },
      "");
}

// CLI11 reads "--prefix=" as "--prefix" without its value and takes the
// next argument for it. Given as "--prefix" "" it is the empty text meant.
std::vector<std::string> WithEmptyValuesApart(int argc, const char* const* argv) {
  static const std::string_view kValueOptions[] = {"--joints",  "--output-dir",     "--prefix", "--soul",      "--jobs",
                                                   "--depfile", "--depfile-target", "--report", "--unit-scale"};
  std::vector<std::string> args;
  bool optionsEnd = false;
  for (int i = 0; i < argc; ++i) {
    std::string_view arg = argv[i];
    optionsEnd = optionsEnd || arg == "--";
    if (!optionsEnd && i > 0 && arg.size() > 1 && arg.back() == '=') {
      const std::string_view name = arg.substr(0, arg.size() - 1);
      if (std::find(std::begin(kValueOptions), std::end(kValueOptions), name) != std::end(kValueOptions)) {
        args.emplace_back(name);
        args.emplace_back();
        continue;
      }
    }
    args.emplace_back(arg);
  }
  return args;
}

// The prefix and the soul class become part of every file name or text
// line of a run, and an input's path is shown in its log: why one of them
// cannot be used, or none.
std::optional<std::string> RefusedName(const ConvertOptions& o) {
  constexpr const char* kRule =
      "cannot be used: a name holds no path separator and no control character, and is not \".\" or \"..\"";
  if (!IsSafeGivenName(o.request.namePrefix))
    return "the name prefix '" + DisplayText(o.request.namePrefix) + "' " + kRule;
  if (!IsSafeGivenName(o.request.soulClass))
    return "the soul class '" + DisplayText(o.request.soulClass) + "' " + kRule;
  for (const std::string& input : o.inputs)
    if (HoldsControlCharacter(input)) return "the input '" + DisplayText(input) + "' holds a control character";
  return std::nullopt;
}

// The edit distance of two words where swapping two neighbours is one edit
// (optimal string alignment).
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// The long option nearest to word (without its dashes and any "=VALUE"):
// within one edit for short words, two for longer ones. Empty for none.
std::string NearestOption(const CLI::App& app, std::string_view word) {
  word = word.substr(0, word.find('='));
  std::string best;
  std::size_t bestDistance = word.size() < 5 ? 2 : 3;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) {
      const std::size_t distance = EditDistance(AsciiLowered(word), name);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = "--" + name;
      }
    }
  }
  return best;
}

// "; did you mean --furn?" for the first option of a "not expected" error
// that is near a real one; empty otherwise.
std::string Suggestion(const CLI::App& app, const CLI::ParseError& error) {
  const std::string_view text = error.what();
  const std::size_t colon = text.find(": ");
  if (text.find("not expected") == std::string_view::npos || colon == std::string_view::npos) return {};
  std::string_view rest = text.substr(colon + 2);
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of(" \n");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (word.substr(0, 1) != "-") continue;
    word.remove_prefix(word.substr(0, 2) == "--" ? 2 : 1);
    const std::string nearest = NearestOption(app, word);
    return nearest.empty() ? std::string() : "; did you mean " + nearest + "?";
  }
  return {};
}

// An INPUT that is no file but a word of letters within one edit of an
// option's name ("brix-convert furn chair.3ds"), as a subcommand would be
// typed: what to tell, or empty.
std::string OptionTypedAsInput(const CLI::App& app, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    const auto letterOrDash = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; };
    if (input.empty() || input.front() == '-' || !std::all_of(input.begin(), input.end(), letterOrDash)) continue;
    platform::FileStatus status;
    if (platform::StatusOf(input, status) == 0) continue;
    const std::string nearest = NearestOption(app, input);
    if (!nearest.empty() && EditDistance(AsciiLowered(input), std::string_view(nearest).substr(2)) <= 1)
      return "'" + DisplayText(input) + "' is no file; did you mean " + nearest + "?";
  }
  return {};
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  ParsedCommandLine parsed;
  ConvertOptions& o = parsed.options;
  ConversionRequest& r = o.request;
  r.soulClass = "SoulFurniture";

  CLI::App app(Description(), "brix-convert");
  // "/out" is a path on every system, never a Windows-style option.
  app.allow_windows_style_options(false);
  app.formatter(HelpFormatter());
  app.footer(kFooter);
  app.set_version_flag("--version", VersionText, "Print the version, commit, formats read and reader libraries");
  app.add_flag("--muscle", r.muscleMode,
               "Muscle Mode: INPUT is the base mesh; writes OUTDIR/NAME.SRF, NAME being --prefix or INPUT's "
               "base name");
  app.add_flag("--furn", r.genFurn, "Furniture run: the parts' SRF files and NAME.Furn");
  app.add_flag("--bldg", r.genBldg, "Building run: the objects' SRF files and NAME.Bldg");
  app.add_flag("--srf", r.genSrf, "General import: one SRF file per part");
  app.add_flag("--uni", r.genTemplate, "General import: the template UNI file");
  app.add_option("--joints", o.jointsPath, "General import: joint descriptions from FILE (the format of JointInfo.txt)")
      ->type_name("FILE");
  app.add_option("-o,--output-dir", r.outputDir,
                 "Output directory, which must exist; a trailing \"/\" is added when missing (default: the "
                 "current directory)")
      ->type_name("DIR");
  app.add_option("-p,--prefix", r.namePrefix, "Name prefix; empty means none (default: none)")->type_name("TEXT");
  app.add_option("--soul", r.soulClass, "Soul class for --furn and --bldg")->type_name("CLASS")->capture_default_str();
  app.add_option("-j,--jobs", o.jobs, "With several INPUTs, convert up to N at once")
      ->type_name("N")
      ->check(AtLeastOne())
      ->capture_default_str();
  bool quiet = false, verbose = false;
  CLI::Option* quietFlag = app.add_flag(
      "-q,--quiet", quiet, "Print only the problems of each run and one closing line that names its INPUT");
  app.add_flag("-v,--verbose", verbose, "Print each run's whole log and the time it took")->excludes(quietFlag);
  CLI::Option* list =
      app.add_flag("--list-outputs", o.listOutputs,
                   "Print the files the run would write, one a line, and write nothing; not with --watch, "
                   "--depfile or --report");
  app.add_flag("--watch", o.watch,
               "After converting, wait, and convert again whenever a file the runs read changes; Ctrl-C ends")
      ->excludes(list);
  CLI::Option* depfile =
      app.add_option("--depfile", o.depfilePath,
                     "After the runs, write a Makefile-syntax dependency file: written files as targets, "
                     "files and directories read as prerequisites")
          ->type_name("FILE")
          ->excludes(list);
  app.add_option("--depfile-target", o.depfileTargets,
                 "With --depfile: NAME is the depfile's target in place of the files written, as a "
                 "compiler's -MT (a stamp file of a Make rule); may be given more than once")
      ->type_name("NAME")
      ->needs(depfile)
      ->check(NotEmpty())
      ->allow_extra_args(false);
  app.add_option("--report", o.reportPath,
                 "After the runs, write a JSON account of each input's run: log, message boxes, files "
                 "written with size and SHA-256")
      ->type_name("FILE.json")
      ->excludes(list);
  app.add_flag("--strict", o.strict,
               "A run that warns (a part without a joint, a mesh of no role, a name like a copy of a role name, "
               "a pose that moves nothing or is named like a backup) fails");
  app.add_option("--unit-scale", o.unitScale,
                 "Every scene position is multiplied by FACTOR as it is read (glTF scenes are in metres, FBX and "
                 "Collada scenes are taken to metres by the unit they declare, before FACTOR)")
      ->type_name("FACTOR")
      ->check(PositiveFactor())
      ->capture_default_str();
  app.add_option("INPUT", o.inputs, "The scenes to convert (" + SceneExtensionsListed() + "), each on its own")
      ->type_name("FILE")
      ->required();

  try {
    const std::vector<std::string> args = WithEmptyValuesApart(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& arg : args) pointers.push_back(arg.c_str());
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      app.exit(e, out, err);  // --help or --version
      parsed.exitStatus = kExitSuccess;
    } else {
      err << "brix-convert: " << OneLine(e.what()) << Suggestion(app, e) << " (see brix-convert --help)\n";
      parsed.exitStatus = kExitUsage;
    }
    return parsed;
  }
  if (const std::string mistaken = OptionTypedAsInput(app, o.inputs); !mistaken.empty()) {
    err << "brix-convert: " << mistaken << " (see brix-convert --help)\n";
    parsed.exitStatus = kExitUsage;
    return parsed;
  }
  r.useJointInfo = o.jointsPath.has_value();
  o.detail = quiet ? LogDetail::Quiet : verbose ? LogDetail::Verbose : LogDetail::Normal;
  if (std::optional<std::string> refused = RefusedName(o)) {
    err << "brix-convert: " << *refused << "\n";
    parsed.exitStatus = kExitUsage;
  }
  return parsed;
}

ConversionRequest RequestFor(const ConvertOptions& options, const std::string& input) {
  ConversionRequest request = options.request;
  request.inputPath = input;
  if (request.muscleMode && request.namePrefix.empty()) request.namePrefix = BaseName(input);
  return request;
}

}  // namespace brix::cli
