// The user's part of the Windows registry (HKEY_CURRENT_USER): text values
// (REG_SZ) of a key, named by a key path of subkeys separated by "\".
// Names and texts are UTF-8, carried over to UTF-16 by WideText. Windows
// only.
#pragma once

#include <string>
#include <string_view>

namespace brix::platform {

// The text of the value name of the key, up to its first NUL. False when
// there is no such key or value, or the value is not a text or cannot be
// read.
bool ReadUserRegistryText(std::string_view keyPath, std::string_view name, std::string& text);

// Stores text as the REG_SZ value name of the key, creating the key. False,
// and nothing changed, when it cannot.
bool WriteUserRegistryText(std::string_view keyPath, std::string_view name, std::string_view text);

// True when the key exists.
bool UserRegistryKeyExists(std::string_view keyPath);

// Removes the key with its subkeys and values; true when it is gone.
bool DeleteUserRegistryKey(std::string_view keyPath);

}  // namespace brix::platform
