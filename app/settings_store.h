// The user's choices between starts. The key path
// Software/Tarvel/Brix/1.0/<section> is the file
// Tarvel/Brix/1.0/<section>.conf below the user's config directory
// ($XDG_CONFIG_HOME, else ~/.config). Every call opens and closes the file;
// nothing is cached between calls.
#pragma once

#include <string>
#include <string_view>

namespace brix {

// The stored text, or defaultValue (nullptr reads as empty) when the value
// cannot be read: no file, no such key, or a file that cannot be read or
// parsed. Never shows anything to the user.
std::string ReadSetting(std::string_view section, std::string_view key, const char* defaultValue);

// A flag setting: set exactly when the stored text begins with "1"; an
// empty stored text is clear whatever the default.
bool ReadFlagSetting(std::string_view section, std::string_view key, const char* defaultValue);

// Stores the value (up to a first NUL byte), replacing the store's file
// atomically. True when stored; false, and the file untouched, otherwise.
bool WriteSetting(std::string_view section, std::string_view key, std::string_view value);

}  // namespace brix
