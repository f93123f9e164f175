// File handles used up while a run goes on, as when a process or the whole
// system has none left: every file opened meanwhile fails with EMFILE.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/recording_host.h"
#include "platform/system.h"

namespace brix::test {

class UsedUpFileHandles {
public:
  UsedUpFileHandles() {
    // Brix raises its limit once, at its first run: before it is lowered here.
    platform::OpenFileLimit();
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    // A low limit, so that few handles fill it.
    rlimit low = saved_;
    low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
    ::setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held_.push_back(fd);
  }
  ~UsedUpFileHandles() {
    for (int fd : held_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }
  UsedUpFileHandles(const UsedUpFileHandles&) = delete;
  UsedUpFileHandles& operator=(const UsedUpFileHandles&) = delete;

private:
  rlimit saved_{};
  std::vector<int> held_;
};

// A recording host that uses up the file handles when the run logs a line
// that begins with from (at once for an empty one) and gives them back at
// one that begins with until (never for an empty one).
class FileHandlesHost final : public Host {
public:
  FileHandlesHost(std::string from, std::string until) : from_(std::move(from)), until_(std::move(until)) {
    if (from_.empty()) usedUp_ = std::make_unique<UsedUpFileHandles>();
  }
  void AppendLog(std::string_view text) override {
    if (!until_.empty() && text.substr(0, until_.size()) == until_) usedUp_.reset();
    recorded.AppendLog(text);
    if (!from_.empty() && !usedUp_ && text.substr(0, from_.size()) == from_)
      usedUp_ = std::make_unique<UsedUpFileHandles>();
  }
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override {
    recorded.ShowMessage(caption, text, icon);
  }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  // Gives the handles back.
  void Release() { usedUp_.reset(); }

  RecordingHost recorded;

private:
  std::string from_, until_;
  std::unique_ptr<UsedUpFileHandles> usedUp_;
};

}  // namespace brix::test
