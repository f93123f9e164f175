#include "common/ordered_work.h"

namespace brix {
namespace {

thread_local bool oneThreadWork = false;

}  // namespace

ScopedOneThreadWork::ScopedOneThreadWork() : previous_(oneThreadWork) { oneThreadWork = true; }
ScopedOneThreadWork::~ScopedOneThreadWork() { oneThreadWork = previous_; }
bool OneThreadWork() { return oneThreadWork; }

void HeldOutput::AppendLog(std::string_view text) { said_.push_back({false, {}, std::string(text), MessageIcon::None}); }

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

RunThreadSettings CurrentRunThreadSettings() { return {CurrentFilePlacer(), CurrentRunRecorder()}; }

ScopedRunThreadSettings::ScopedRunThreadSettings(const RunThreadSettings& settings)
    : recorder_(settings.recorder) {
  if (settings.placer) placer_.emplace(*settings.placer);
}

}  // namespace brix
