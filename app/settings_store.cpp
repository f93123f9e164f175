#include "app/settings_store.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/settings_text.h"
#include "common/host.h"
#include "common/output_file.h"
#include "common/run_context.h"
#include "common/path.h"
#include "common/read_file.h"

namespace brix {
namespace {

namespace fs = std::filesystem;

// Far more than any settings file holds; a larger file is not ours.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;

// The per-user config directory: XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config; empty when there is neither.
std::string ConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return xdg;
  const char* home = std::getenv("HOME");
  if (home && fs::path(home).is_absolute()) return JoinPath(home, ".config");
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
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return StoreState::Missing;
  if (error || status.type() != fs::file_type::regular) return StoreState::Unreadable;
  Result<FileBytes> read = ReadFileBytes(path, kMaxFileSize);
  if (!read) return StoreState::Unreadable;
  text.assign(read->view());
  return StoreState::Read;
}

// Creates the missing directories of the store, private to the user.
bool MakeStoreDirectory(const std::string& path) {
  std::error_code error;
  const fs::path directory = fs::path(path).parent_path();
  if (directory.empty() || directory == path) return false;
  if (fs::is_directory(directory, error)) return true;
  if (!MakeStoreDirectory(directory.string())) return false;
  if (fs::create_directory(directory, error)) fs::permissions(directory, fs::perms::owner_all, error);
  return fs::is_directory(directory, error);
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
  if (!MakeStoreDirectory(path)) return false;
  // The settings report nothing to the user: a failed store is only returned.
  return WriteWholeFile(RunContext{}, path, SettingsText(lines), FileMode::Binary).ok();
}

}  // namespace brix
