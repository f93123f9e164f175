// What the conversion of one INPUT did, for --list-outputs, --depfile and
// --report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/dispatch.h"
#include "common/host.h"
#include "common/recording_host.h"
#include "common/status.h"

namespace brix::cli {

struct InputRun {
  ConversionRequest request;
  Status status = S_OK;
  std::string log;                        // every log text, as the run wrote it
  std::vector<RecordedMessage> messages;  // every message box
  std::vector<std::string> read;          // files and directories read, in first-read order
  std::vector<std::string> written;       // output files put in place (or that would be), in order
  bool sceneRead = false;                 // the INPUT scene itself was opened and read
  double seconds = 0;                     // how long the run took
  std::string reason;                     // why a failed run failed, one line; empty when it told none
};

// Passes everything on to another host and keeps it in an InputRun.
class TeeHost final : public Host {
public:
  TeeHost(Host& next, InputRun& run) : next_(next), run_(run) {}
  // The console first: where memory runs out while the text is copied
  // here, it has the text all the same.
  void AppendLog(std::string_view text) override {
    next_.AppendLog(text);
    run_.log.append(text);
  }
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override {
    next_.ShowMessage(caption, text, icon);
    run_.messages.push_back({std::string(caption), std::string(text), icon});
  }
  void BeginWaitCursor() override { next_.BeginWaitCursor(); }
  void EndWaitCursor() override { next_.EndWaitCursor(); }

private:
  Host& next_;
  InputRun& run_;
};

// The log text split into its lines, without their line ends ("\r\n", or
// a lone "\n"); a last text without a line end is a line too.
std::vector<std::string> LogLines(const std::string& log);

// A line of a run's log that only tells how far it has come ("Reading ...",
// "Contains N meshes", "Converting mesh...", "...N vertices", "Writing ..."):
// what --quiet leaves out. Problems, notes and the closing line are not.
bool IsProgressLine(std::string_view line);

// A run's closing line: ">>Import & creation successful" or ">>Import or
// creation FAILED!".
bool IsClosingLine(std::string_view line);

// Why a failed run failed, in one line: its first error message box
// ("CAPTION: TEXT"), else the last line of its log before the closing one
// that is not progress; empty when the run told no reason.
std::string FailureReason(const InputRun& run);

// Why the scene at path cannot be opened or read, as brix-convert tells it
// after a run that could not read its INPUT: "'PATH': SYSTEM ERROR TEXT",
// "'PATH' is a directory" or "'PATH' is not a regular file" (the path shown
// as DisplayText shows it). Empty when it is a regular file that opens now.
std::string WhyUnreadable(const std::string& path);

// "general", "furniture", "building" or "muscle": the run the dispatch
// chooses for the request.
const char* RunKindName(const ConversionRequest& request);

}  // namespace brix::cli
