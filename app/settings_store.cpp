#include "app/settings_store.h"

#include <cstdlib>

#include "app/settings_text.h"
#include "common/host.h"
#include "common/output_file.h"
#include "common/run_context.h"
#include "common/path.h"
#include "common/read_file.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/system.h"

namespace brix {
namespace {

// Far more than any settings file holds; a larger file is not ours.
constexpr std::size_t kMaxFileSize = 1 << 20;

// The per-user config directory: XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config; empty when there is neither.
std::string ConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return JoinPath(home, ".config");
  return {};
}

// The key path Software/Tarvel/Brix/1.0/<section> below the config
// directory, which stands for the user's Software key. Empty when there is
// no config directory or the section cannot name a file.
std::string StorePath(std::string_view section) {
  if (!IsSafeName(section)) return {};
  const std::string config = ConfigDirectory();
  if (config.empty()) return {};
  return JoinPath(config, "Tarvel/Brix/1.0/" + std::string(section) + ".conf");
}

enum class StoreState { Missing, Read, Unreadable };

StoreState LoadStore(const std::string& path, std::string& text) {
  platform::FileStatus status;
  const int error = platform::StatusOf(path, status);
  if (error == platform::ErrorCode(platform::SystemError::NotFound)) return StoreState::Missing;
  if (error != 0 || status.kind != platform::FileKind::Regular) return StoreState::Unreadable;
  Result<FileBytes> read = ReadFileBytes(path, kMaxFileSize);
  if (!read) return StoreState::Unreadable;
  text.assign(read->view());
  return StoreState::Read;
}

}  // namespace

std::string ReadSetting(std::string_view section, std::string_view key, const char* defaultValue) {
  const std::string fallback = defaultValue ? defaultValue : "";
  const std::string path = StorePath(section);
  std::string text;
  if (path.empty() || LoadStore(path, text) != StoreState::Read) return fallback;
  return FindSetting(ParseSettingsText(text), key).value_or(fallback);
}

bool WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
  const std::string path = StorePath(section);
  if (path.empty()) return false;
  std::string text;
  // A file that is there but cannot be read is left alone rather than
  // replaced by one that lacks its values.
  if (LoadStore(path, text) == StoreState::Unreadable) return false;
  std::vector<SettingsLine> lines = ParseSettingsText(text);
  SetSetting(lines, key, value);
  // The store's folders are private to the user.
  if (platform::MakePrivateParentDirectories(path) != 0) return false;
  // The settings report nothing to the user: a failed store is only returned.
  return WriteWholeFile(RunContext{}, path, SettingsText(lines), FileMode::Binary).ok();
}

}  // namespace brix
