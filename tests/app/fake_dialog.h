// A dialog without a window for the dispatch tests, a host that logs into
// it, and a config directory of the test's own for the settings store.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "common/host.h"
#include "common/recording_host.h"
#include "tests/support/scene_builder.h"

namespace brix::test {

// Controls and fields are kept apart as in the real dialog, so that a test
// sees which of them the dispatch reads and writes. calls lists the
// dialog operations in the order they were made.
class FakeDialog final : public DispatchDialog {
public:
  void ReadControls() override {
    calls.push_back("read");
    fields_ = controls;
    log_ = controlLog;
  }
  void WriteControls() override {
    calls.push_back("write");
    controls = fields_;
    controlLog = log_;
  }
  void ScrollLogToEnd() override { calls.push_back("scroll"); }
  ConversionRequest& fields() override { return fields_; }
  std::string& logText() override { return log_; }
  const JointDescList& jointDescs() const override { return descs; }

  ConversionRequest controls;  // what the controls show
  std::string controlLog;      // what the log control shows
  JointDescList descs;
  std::vector<std::string> calls;

private:
  ConversionRequest fields_;
  std::string log_;
};

// The host that the dialog installs: log texts go to the dialog.
class DialogHost final : public Host {
public:
  explicit DialogHost(DispatchDialog& dialog) : dialog_(dialog) {}
  void AppendLog(std::string_view text) override { AppendLogToDialog(dialog_, text); }
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override {
    messages.push_back({std::string(caption), std::string(text), icon});
  }
  std::vector<RecordedMessage> messages;

private:
  DispatchDialog& dialog_;
};

// XDG_CONFIG_HOME points into a temporary directory for the guard's
// lifetime; the settings file of the section "Selections" is settingsFile.
class ScopedConfigHome {
public:
  ScopedConfigHome() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  }
  ~ScopedConfigHome() {
    if (saved_) ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  ScopedConfigHome(const ScopedConfigHome&) = delete;
  ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

  TempDir config;
  const std::string settingsDir = config.File("Tarvel/Brix/1.0/");
  const std::string settingsFile = settingsDir + "Selections.conf";

private:
  std::optional<std::string> saved_;
};

}  // namespace brix::test
