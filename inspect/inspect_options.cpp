#include "inspect/inspect_options.h"

#include <CLI/CLI.hpp>

#include "inspect/printers.h"

namespace brix::inspect {

ParsedInspectLine ParseInspectLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  ParsedInspectLine parsed;
  InspectOptions& o = parsed.options;
  CLI::App app{"brix-inspect: reads SRF, UNI, .Furn and .Bldg files back, checks them and says what is in them.",
               "brix-inspect"};
  app.set_version_flag("--version", std::string("brix-inspect ") + BRIX_VERSION);
  app.footer(
      "Exit status: 0 when every FILE is well formed, 1 when any is not (or cannot be read), "
      "2 for a usage error.");
  app.add_option("FILE", o.files, "SRF, UNI, .Furn or .Bldg files (the kind by the name's extension)")->required();
  CLI::Option* check = app.add_flag("--check", o.check, "validation only: one line per problem, nothing else");
  app.add_flag("--json", o.json, "the same content as one JSON document: an array of files");
  app.add_flag("--dump", o.dump, "every value, one per line, for diff")->excludes(check);
  try {
    app.parse(argc, argv);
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
  std::vector<FileReport> reports;
  bool allWellFormed = true;
  for (const std::string& file : options.files) {
    reports.push_back(InspectFile(file, options.dump));
    allWellFormed = allWellFormed && reports.back().wellFormed();
  }
  if (options.json)
    out << JsonReport(reports, options.check  ? JsonContent::Problems
                               : options.dump ? JsonContent::Records
                                              : JsonContent::Summary);
  else if (options.check)
    PrintProblems(reports, out);
  else if (options.dump)
    PrintDump(reports, out);
  else
    PrintSummaries(reports, out);
  return allWellFormed ? kExitWellFormed : kExitMalformed;
}

}  // namespace brix::inspect
