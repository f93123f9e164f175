// The user's choices between starts, under the key path
// Software/Tarvel/Brix/1.0/<section>, in a per-user file below the XDG
// config directory. Every call opens and closes the store.
#pragma once

#include <string>
#include <string_view>

namespace brix {

// The stored text, or defaultValue (nullptr reads as empty) when the value
// cannot be read.
std::string ReadSetting(std::string_view section, std::string_view key, const char* defaultValue);

// Stores the value, replacing the store's file atomically. True when stored.
bool WriteSetting(std::string_view section, std::string_view key, std::string_view value);

}  // namespace brix
