// The settings store of Windows: the key
// HKEY_CURRENT_USER\Software\Tarvel\Brix\1.0\<section>, one REG_SZ value per
// setting, its name the setting's key.
#include "app/settings_store.h"

#include "common/path.h"
#include "platform/registry.h"

namespace brix {
namespace {

// Up to the first NUL, as a stored text ends there.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// The section's key below HKEY_CURRENT_USER; empty when the section cannot
// name one key (the same names the file store takes).
std::string KeyPath(std::string_view section) {
  if (!IsSafeName(section)) return {};
  return "Software\\Tarvel\\Brix\\1.0\\" + std::string(section);
}

}  // namespace

std::string ReadSetting(std::string_view section, std::string_view key, const char* defaultValue) {
  const std::string path = KeyPath(section);
  std::string text;
  if (path.empty() || !platform::ReadUserRegistryText(path, UpToNul(key), text)) {
    return defaultValue ? defaultValue : "";
  }
  return text;
}

bool WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
  const std::string path = KeyPath(section);
  // The settings report nothing to the user: a failed store is only returned.
  return !path.empty() && platform::WriteUserRegistryText(path, UpToNul(key), UpToNul(value));
}

}  // namespace brix
