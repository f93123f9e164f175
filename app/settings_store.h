// The user's choices between starts, under the key path
// Software/Tarvel/Brix/1.0/<section>. On Windows that is the registry key
// below HKEY_CURRENT_USER, each setting a REG_SZ value
// (settings_registry.cpp); elsewhere the file
// Tarvel/Brix/1.0/<section>.conf below the user's config directory
// ($XDG_CONFIG_HOME, else ~/.config) (settings_store.cpp). Every call opens
// and closes the key or file; nothing is cached between calls.
#pragma once

#include <string>
#include <string_view>

namespace brix {

// The stored text, or defaultValue (nullptr reads as empty) when the value
// cannot be read: no file or registry key, no such key or value, or a file
// or value that cannot be read or parsed. Never shows anything to the user.
std::string ReadSetting(std::string_view section, std::string_view key, const char* defaultValue);

// A flag setting: set exactly when the stored text begins with "1"; an
// empty stored text is clear whatever the default.
bool ReadFlagSetting(std::string_view section, std::string_view key, const char* defaultValue);

// Stores the value (up to a first NUL byte), replacing the store's file
// atomically. True when stored; false, and the file or key untouched,
// otherwise.
bool WriteSetting(std::string_view section, std::string_view key, std::string_view value);

}  // namespace brix
