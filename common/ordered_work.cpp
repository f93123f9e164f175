#include "common/ordered_work.h"

#include <algorithm>

#include "platform/system.h"

namespace brix {

void HeldOutput::AppendLog(std::string_view text) {
  said_.push_back({false, {}, std::string(text), MessageIcon::None});
}

void HeldOutput::ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) {
  said_.push_back({true, std::string(caption), std::string(text), icon});
}

void HeldOutput::ShowOn(Host& host) {
  for (const Said& s : said_) {
    if (s.isMessage) host.ShowMessage(s.caption, s.text, s.icon);
    else host.AppendLog(s.text);
  }
  said_.clear();
}

std::size_t OpenFilesWindow(const RunContext& run, std::size_t wanted) {
  // Room for as many runs at once as there are worker threads, and for the
  // files beside them.
  const std::size_t threads = run.workers ? run.workers->count() : 1;
  const std::size_t room = platform::OpenFileLimit() / (4 * threads);
  return std::max<std::size_t>(1, std::min(wanted, room));
}

}  // namespace brix
