#include "cli/run_report.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "cli/file_digest.h"

#ifndef BRIX_VERSION
#define BRIX_VERSION "1.0"
#endif

namespace brix::cli {
namespace {

using json = nlohmann::ordered_json;

const char* IconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return "information";
    case MessageIcon::Warning: return "warning";
    case MessageIcon::Error: return "error";
    case MessageIcon::None: break;
  }
  return "none";
}

std::string StatusText(Status status) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(status));
  return text;
}

json RunOptions(const ConvertOptions& options, const ConversionRequest& request) {
  json o = json::object();
  o["outputDir"] = request.outputDir;
  o["namePrefix"] = request.namePrefix;
  o["unitScale"] = options.unitScale;
  if (request.muscleMode) return o;
  if (request.genFurn || request.genBldg) {
    o["soulClass"] = request.soulClass;
    return o;
  }
  o["srf"] = request.genSrf;
  o["uni"] = request.genTemplate;
  o["joints"] = options.jointsPath ? json(*options.jointsPath) : json(nullptr);
  return o;
}

json InputJson(const ConvertOptions& options, const InputRun& run) {
  json entry = json::object();
  entry["input"] = run.request.inputPath;
  entry["run"] = RunKindName(run.request);
  entry["options"] = RunOptions(options, run.request);
  entry["status"] = StatusText(run.status);
  entry["statusCode"] = run.status;
  entry["succeeded"] = !Failed(run.status);
  entry["durationSeconds"] = run.seconds;
  entry["reason"] = Failed(run.status) && !run.reason.empty() ? json(run.reason) : json(nullptr);

  std::vector<std::string> lines = LogLines(run.log);
  std::string closing;
  for (const std::string& line : lines)
    if (line.rfind(">>", 0) == 0) closing = line;
  entry["closingLine"] = closing;
  entry["log"] = lines;

  json messages = json::array();
  for (const RecordedMessage& m : run.messages)
    messages.push_back({{"caption", m.caption}, {"text", m.text}, {"icon", IconName(m.icon)}});
  entry["messages"] = std::move(messages);
  entry["read"] = run.read;

  json files = json::array();
  for (const std::string& path : run.written) {
    json file = {{"path", path}};
    if (std::optional<FileDigest> digest = DigestFile(path)) {
      file["size"] = digest->size;
      file["sha256"] = digest->sha256;
    } else {
      file["size"] = nullptr;
      file["sha256"] = nullptr;
    }
    files.push_back(std::move(file));
  }
  entry["files"] = std::move(files);
  return entry;
}

}  // namespace

std::string ReportJson(const ConvertOptions& options, const std::vector<InputRun>& runs) {
  json report = json::object();
  report["program"] = "brix-convert";
  report["version"] = BRIX_VERSION;
  report["jobs"] = options.jobs;
  std::size_t failed = 0;
  for (const InputRun& run : runs)
    if (Failed(run.status)) ++failed;
  report["inputCount"] = runs.size();
  report["succeededCount"] = runs.size() - failed;
  report["failedCount"] = failed;
  json inputs = json::array();
  for (const InputRun& run : runs) inputs.push_back(InputJson(options, run));
  report["inputs"] = std::move(inputs);
  return report.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace brix::cli
