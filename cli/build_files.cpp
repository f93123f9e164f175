#include "cli/build_files.h"

#include <unordered_set>

#include "cli/depfile.h"
#include "cli/run_report.h"
#include "common/output_file.h"
#include "common/recording_host.h"
#include "common/run_context.h"

namespace brix::cli {
namespace {

void AddOnce(std::vector<std::string>& list, std::unordered_set<std::string>& seen, const std::string& path) {
  if (seen.insert(path).second) list.push_back(path);
}

// Writes a whole file; a failure goes to err with the file error's text.
bool WriteFileTold(const std::string& what, const std::string& path, const std::string& contents,
                   std::FILE* err) {
  RecordingHost host;
  const RunContext write(host);
  if (!Failed(ShowFileFailure(write, WriteWholeFile(write, path, contents, FileMode::Binary)))) return true;
  std::string text = "brix-convert: cannot write the " + what + " '" + path + "'";
  for (const RecordedMessage& m : host.messages) text += "\n" + m.caption + ": " + m.text;
  std::fprintf(err, "%s\n", text.c_str());
  return false;
}

}  // namespace

std::vector<std::string> AllWritten(const std::vector<InputRun>& runs) {
  std::vector<std::string> all;
  std::unordered_set<std::string> seen;
  for (const InputRun& run : runs)
    for (const std::string& path : run.written) AddOnce(all, seen, path);
  return all;
}

std::vector<std::string> AllRead(const ConvertOptions& options, const std::vector<InputRun>& runs) {
  std::vector<std::string> all;
  std::unordered_set<std::string> seen;
  for (const InputRun& run : runs)
    for (const std::string& path : run.read) AddOnce(all, seen, path);
  if (options.jointsPath) AddOnce(all, seen, *options.jointsPath);
  return all;
}

bool EveryInputRead(const std::vector<InputRun>& runs) {
  for (const InputRun& run : runs)
    if (!run.sceneRead) return false;
  return true;
}

bool WriteDepfile(const ConvertOptions& options, const std::vector<InputRun>& runs, std::FILE* err) {
  const Result<std::string> text = DepfileText(AllWritten(runs), AllRead(options, runs));
  if (!text) {
    std::fprintf(err, "brix-convert: cannot write the depfile '%s': %s: '%s'\n", options.depfilePath->c_str(),
                 text.error().reason.c_str(), text.error().name.c_str());
    return false;
  }
  return WriteFileTold("depfile", *options.depfilePath, *text, err);
}

bool WriteReport(const ConvertOptions& options, const std::vector<InputRun>& runs, std::FILE* err) {
  return WriteFileTold("report", *options.reportPath, ReportJson(options, runs), err);
}

}  // namespace brix::cli
