/*
 * Each function here turns its UTF-8 arguments into UTF-16 with WideText, makes its registry calls
 * under HKEY_CURRENT_USER and reduces the system's status to a bool. Reading, writing and the
 * existence test hold their key in a Key, which closes it on every return path, while deletion
 * works by path alone. No state is kept between calls.
 */
#include "platform/registry.h"

#include <windows.h>

#include <optional>

#include "platform/wide_text.h"

namespace brix::platform {
namespace {

// Far more than any text a setting holds; a larger value is not ours.
constexpr DWORD kMaxValueBytes = 1 << 20;

// An open registry key, closed with the guard.
class Key {
public:
  ~Key() {
    if (key_) ::RegCloseKey(key_);
  }
  // The slot for an opening call to fill. It overwrites the handle without closing it, so it is
  // for a Key that holds none yet.
  HKEY* receive() { return &key_; }
  HKEY get() const { return key_; }

private:
  HKEY key_ = nullptr;
};

}  // namespace

bool ReadUserRegistryText(std::string_view keyPath, std::string_view name, std::string& text) {
  Key key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, WideText(keyPath).c_str(), 0, KEY_QUERY_VALUE, key.receive()) !=
      ERROR_SUCCESS) {
    return false;
  }
  const std::wstring valueName = WideText(name);
  DWORD type = 0;
  DWORD size = 0;
  // With no data buffer this call yields only the type and size, so that an unsuitable value is
  // refused before memory is set aside.
  if (::RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ || size > kMaxValueBytes) {
    return false;
  }
  // The stored bytes need not end in a NUL, nor be a whole number of units.
  std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
  // In: the room offered; out: the bytes stored. The value may have changed since the first call,
  // so type and size are checked again.
  DWORD got = size;
  if (::RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &got) != ERROR_SUCCESS ||
      type != REG_SZ || got > size) {
    return false;
  }
  // Drops the spare unit and any odd last byte: 5 bytes give 2 units.
  buffer.resize(got / sizeof(wchar_t));
  if (const std::size_t nul = buffer.find(L'\0'); nul != std::wstring::npos) buffer.resize(nul);
  std::optional<std::string> utf8 = Utf8Text(buffer);
  if (!utf8) return false;
  text = std::move(*utf8);
  return true;
}

bool WriteUserRegistryText(std::string_view keyPath, std::string_view name, std::string_view text) {
  const std::wstring wide = WideText(text);
  // Counts the closing NUL, so at most 524287 units pass. ReadUserRegistryText has the same limit,
  // and the DWORD cast below cannot overflow.
  if ((wide.size() + 1) * sizeof(wchar_t) > kMaxValueBytes) return false;
  Key key;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, WideText(keyPath).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, key.receive(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  return ::RegSetValueExW(key.get(), WideText(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                          static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool UserRegistryKeyExists(std::string_view keyPath) {
  Key key;
  return ::RegOpenKeyExW(HKEY_CURRENT_USER, WideText(keyPath).c_str(), 0, KEY_QUERY_VALUE, key.receive()) ==
         ERROR_SUCCESS;
}

bool DeleteUserRegistryKey(std::string_view keyPath) {
  const LSTATUS status = ::RegDeleteTreeW(HKEY_CURRENT_USER, WideText(keyPath).c_str());
  // A key that was never there counts as gone, so repeating the call succeeds.
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace brix::platform
