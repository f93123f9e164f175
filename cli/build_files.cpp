#include "cli/build_files.h"

#include <unordered_set>

#include "cli/convert_all.h"
#include "cli/depfile.h"
#include "cli/run_report.h"
#include "common/display_text.h"
#include "common/error_text.h"
#include "common/output_file.h"
#include "common/path.h"
#include "common/recording_host.h"
#include "common/run_context.h"
#include "platform/files.h"
#include "platform/system.h"

namespace brix::cli {
namespace {

void AddOnce(std::vector<std::string>& list, std::unordered_set<std::string>& seen, const std::string& path) {
  if (seen.insert(path).second) list.push_back(path);
}

// Writes a whole file as compilers write their -MF file (see
// OutputFile::OpenThrough). A failure goes to err with the file error's
// text.
bool WriteFileTold(const std::string& what, const std::string& path, const std::string& contents, std::FILE* err) {
  const std::string failed = "brix-convert: cannot write the " + what + " '" + path + "'";
  RecordingHost host;
  const RunContext write(host);
  OutputFile file;
  Outcome written = file.OpenThrough(write, path, FileMode::Binary);
  if (written) {
    file.Write(contents);
    written = file.Commit();
  }
  if (written) return true;
  if (!file.replaces()) {
    std::fprintf(err, "%s: %s\n", failed.c_str(), platform::SystemErrorText(written.error().systemCode).c_str());
    return false;
  }
  ShowFileFailure(write, written);
  std::string text = failed;
  for (const RecordedMessage& m : host.messages) text += "\n" + m.caption + ": " + m.text;
  std::fprintf(err, "%s\n", text.c_str());
  return false;
}

// Where a path leads, links followed: the file there, or, where there is
// none yet, its directory and name.
struct Place {
  bool exists = false;
  std::uint64_t device = 0, inode = 0;
  bool directoryKnown = false;
  std::uint64_t directoryDevice = 0, directoryInode = 0;
  std::string name;
};

Place PlaceOf(const std::string& path) {
  Place place;
  std::string target;
  if (platform::ResolveLinks(path, target) != 0) target = path;
  platform::FileStatus status;
  if (platform::StatusOf(target, status) == 0) {
    place.exists = true;
    place.device = status.device;
    place.inode = status.inode;
  }
  const std::size_t cut = target.rfind(kPathSeparator);
  const std::string directory = cut == std::string::npos ? "." : target.substr(0, cut + 1);
  place.name = cut == std::string::npos ? target : target.substr(cut + 1);
  if (platform::StatusOf(directory, status) == 0) {
    place.directoryKnown = true;
    place.directoryDevice = status.device;
    place.directoryInode = status.inode;
  }
  return place;
}

bool SameDirectory(const Place& a, const Place& b) {
  return a.directoryKnown && b.directoryKnown && a.directoryDevice == b.directoryDevice &&
         a.directoryInode == b.directoryInode;
}

bool SamePlace(const Place& a, const Place& b) {
  if (a.exists || b.exists) return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
  return SameDirectory(a, b) && !a.name.empty() && a.name == b.name;
}

std::string Quoted(const std::string& path) { return "'" + DisplayText(path) + "'"; }

}  // namespace

std::optional<std::string> BuildFileClash(const ConvertOptions& options, const JointDescList* jointDescs) {
  struct BuildFile {
    std::string option;
    std::string path;
    Place place;
  };
  std::vector<BuildFile> files;
  if (options.depfilePath) files.push_back({"--depfile", *options.depfilePath, PlaceOf(*options.depfilePath)});
  if (options.reportPath) files.push_back({"--report", *options.reportPath, PlaceOf(*options.reportPath)});

  std::vector<std::string> given = options.inputs;
  if (options.jointsPath) given.push_back(*options.jointsPath);
  // Every output goes straight into the output directory.
  const Place outputDir = PlaceOf(WithFinalSeparator(options.request.outputDir) + "x");
  bool mayBeRunsFile = false;
  for (const BuildFile& file : files) {
    for (const std::string& input : given)
      if (SamePlace(file.place, PlaceOf(input)))
        return file.option + " " + Quoted(file.path) + " names the input " + Quoted(input);
    mayBeRunsFile = mayBeRunsFile || file.place.exists || SameDirectory(file.place, outputDir);
  }
  if (!mayBeRunsFile) return std::nullopt;

  ConvertOptions dry = options;
  dry.listOutputs = true;
  OrderedOutput silent(options.inputs.size(), nullptr, nullptr);
  std::vector<InputRun> runs;
  ConvertAll(dry, jointDescs, silent, runs);
  for (const BuildFile& file : files) {
    for (const std::string& path : AllWritten(runs))
      if (SamePlace(file.place, PlaceOf(path)))
        return file.option + " " + Quoted(file.path) + " names " + Quoted(path) + ", a file the runs write";
    for (const std::string& path : AllRead(options, runs))
      if (SamePlace(file.place, PlaceOf(path)))
        return file.option + " " + Quoted(file.path) + " names " + Quoted(path) + ", a file the runs read";
  }
  return std::nullopt;
}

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
  const Result<std::string> text = DepfileText(
      options.depfileTargets.empty() ? AllWritten(runs) : options.depfileTargets, AllRead(options, runs));
  if (!text) {
    std::fprintf(err, "brix-convert: cannot write the depfile '%s': %s: '%s'\n", options.depfilePath->c_str(),
                 ErrorText(text.error()).c_str(), text.error().name.c_str());
    return false;
  }
  return WriteFileTold("depfile", *options.depfilePath, *text, err);
}

bool WriteReport(const ConvertOptions& options, const std::vector<InputRun>& runs, std::FILE* err) {
  return WriteFileTold("report", *options.reportPath, ReportJson(options, runs), err);
}

}  // namespace brix::cli
