// A settings store of the test's own for the guard's lifetime: a config
// directory in a temporary folder (XDG_CONFIG_HOME), or on Windows the
// user's registry key Software\Tarvel\Brix\1.0 removed before and after
// (the tests that use it hold ctest's lock of that key).
#pragma once

#ifdef _WIN32
#include "platform/registry.h"
#else
#include <filesystem>

#include "tests/app/fake_dialog.h"
#endif

namespace brix::test {

#ifdef _WIN32
class ScopedSettings {
public:
  ScopedSettings() { platform::DeleteUserRegistryKey(kKey); }
  ~ScopedSettings() { platform::DeleteUserRegistryKey(kKey); }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;
  // True once anything of Brix's settings is stored.
  bool Stored() const { return platform::UserRegistryKeyExists(kKey); }

private:
  static constexpr const char* kKey = "Software\\Tarvel\\Brix\\1.0";
};
#else
class ScopedSettings {
public:
  bool Stored() const { return std::filesystem::exists(config.config.File("Tarvel")); }
  ScopedConfigHome config;
};
#endif

}  // namespace brix::test
