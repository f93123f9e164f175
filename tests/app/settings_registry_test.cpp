// The registry store as other Windows programs see it: REG_SZ values in
// UTF-16 under HKEY_CURRENT_USER\Software\Tarvel\Brix\1.0\<section>, and
// what it makes of values it did not write.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/settings_store.h"
#include "tests/app/scoped_settings.h"

namespace brix {
namespace {

using namespace test;

constexpr const wchar_t* kKey = L"Software\\Tarvel\\Brix\\1.0\\Selections";

class SettingsRegistryTest : public ::testing::Test {
protected:
  // Stores raw bytes of the given type, as another program might.
  void StoreRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(::RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    ::RegCloseKey(key);
  }

  ScopedSettings store;
};

TEST_F(SettingsRegistryTest, AValueIsAUtf16TextOfTheSectionsKey) {
  ASSERT_TRUE(WriteSetting("Selections", "LastOutputDir", "D:\\K\xC3\xBC" "che\\Assets\\"));
  wchar_t buffer[64] = {};
  DWORD type = 0;
  DWORD size = sizeof(buffer);
  ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, kKey, L"LastOutputDir", RRF_RT_ANY, &type, buffer, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::wstring(buffer), L"D:\\K\u00FCche\\Assets\\");
  EXPECT_EQ(size, sizeof(L"D:\\K\u00FCche\\Assets\\"));
}

TEST_F(SettingsRegistryTest, ValuesOfOtherProgramsAreReadAsTheyMeanIt) {
  const wchar_t text[] = L"C:\\Gr\u00F6\u00DFe\\\U0001F600";
  StoreRaw(L"Text", REG_SZ, text, sizeof(text));
  EXPECT_EQ(ReadSetting("Selections", "Text", nullptr), "C:\\Gr\xC3\xB6\xC3\x9F" "e\\\xF0\x9F\x98\x80");
  // Without its NUL, or with text after one.
  StoreRaw(L"Unended", REG_SZ, L"1abc", 4 * sizeof(wchar_t));
  EXPECT_EQ(ReadSetting("Selections", "Unended", nullptr), "1abc");
  StoreRaw(L"Inner", REG_SZ, L"ab\0cd", 6 * sizeof(wchar_t));
  EXPECT_EQ(ReadSetting("Selections", "Inner", nullptr), "ab");
  // Not a text, or a lone surrogate: the default; half a character is dropped.
  const DWORD number = 1;
  StoreRaw(L"GenSRF", REG_DWORD, &number, sizeof(number));
  EXPECT_EQ(ReadSetting("Selections", "GenSRF", "0"), "0");
  StoreRaw(L"Expand", REG_EXPAND_SZ, L"%TEMP%", sizeof(L"%TEMP%"));
  EXPECT_EQ(ReadSetting("Selections", "Expand", "<default>"), "<default>");
  StoreRaw(L"Odd", REG_SZ, "1", 1);
  EXPECT_EQ(ReadSetting("Selections", "Odd", "<default>"), "");
  const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  StoreRaw(L"Lone", REG_SZ, lone, sizeof(lone));
  EXPECT_EQ(ReadSetting("Selections", "Lone", "<default>"), "<default>");
}

TEST_F(SettingsRegistryTest, NamesAreTheRegistrysOwnWithoutRegardToCase) {
  ASSERT_TRUE(WriteSetting("Selections", "GenFurn", "1"));
  EXPECT_EQ(ReadSetting("Selections", "genfurn", nullptr), "1");
}

}  // namespace
}  // namespace brix
