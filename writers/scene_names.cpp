/*
 * Filters the texts a scene supplies before they reach file names or file lines, and words the log
 * lines for files that replace earlier ones. Both filters end in the same message box when they
 * refuse, and differ only in their test. They return the verdict and change nothing, so acting on
 * a refusal is up to the caller.
 */
#include "writers/scene_names.h"

#include <string>

#include "common/display_text.h"
#include "common/run_context.h"
#include "common/path.h"

namespace brix {

namespace {

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative and pass for a control character
    // without this cast.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

void ShowRefused(const RunContext& run, std::string_view name, std::string_view what) {
  std::string text = "The " + std::string(what) + " name '" + DisplayText(name) +
                     "' cannot be used in a file name; the " + std::string(what) + " is left out.";
  ShowMessage(run, "Unusable name", text, MessageIcon::Error);
}

}  // namespace

bool AcceptSceneName(const RunContext& run, std::string_view name, std::string_view what) {
  if (IsSafeName(name)) return true;
  ShowRefused(run, name, what);
  return false;
}

bool AcceptSceneText(const RunContext& run, std::string_view text, std::string_view what) {
  // An empty text passes, and so does one with slashes such as "a/b"; a tab (0x09) is refused.
  if (!HasControlCharacter(text)) return true;
  ShowRefused(run, text, what);
  return false;
}

void LogReplacedFile(const RunContext& run, std::string_view meshName) {
  AppendLog(
      run, "Mesh '" + DisplayText(meshName) + "' is named like an earlier mesh: its file replaces the earlier one\r\n");
}

void LogReplacedObjectFile(const RunContext& run, std::string_view meshName, std::string_view objectName) {
  AppendLog(run, "Object mesh '" + DisplayText(meshName) + "' names the object '" + DisplayText(objectName) +
                     "' like an earlier one: its file replaces the earlier one\r\n");
}

}  // namespace brix
