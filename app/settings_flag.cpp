// Flag settings over either store.
#include "app/settings_store.h"

namespace brix {

bool ReadFlagSetting(std::string_view section, std::string_view key, const char* defaultValue) {
  const std::string value = ReadSetting(section, key, defaultValue);
  return !value.empty() && value.front() == '1';
}

}  // namespace brix
