// A host that records everything a run says, for tests and fuzzing.
#pragma once

#include <string>
#include <vector>

#include "common/host.h"

namespace brix {

struct RecordedMessage {
  std::string caption;
  std::string text;
  MessageIcon icon;
};

class RecordingHost final : public Host {
public:
  void AppendLog(std::string_view text) override { log.append(text); }
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override {
    messages.push_back({std::string(caption), std::string(text), icon});
  }
  void BeginWaitCursor() override {
    ++waitDepth;
    ++waitBegins;
  }
  void EndWaitCursor() override { --waitDepth; }

  std::string log;
  std::vector<RecordedMessage> messages;
  int waitDepth = 0;   // 0 again once every run has returned
  int waitBegins = 0;  // how often a wait cursor was begun
};

}  // namespace brix
