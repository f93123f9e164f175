#include "writers/scene_names.h"

#include <string>

#include "common/display_text.h"
#include "common/host.h"
#include "common/path.h"

namespace brix {

namespace {

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

void ShowRefused(std::string_view name, std::string_view what) {
  std::string text = "The " + std::string(what) + " name '" + DisplayText(name) +
                     "' cannot be used in a file name; the " + std::string(what) + " is left out.";
  ShowMessage("Unusable name", text, MessageIcon::Error);
}

}  // namespace

bool AcceptSceneName(std::string_view name, std::string_view what) {
  if (IsSafeName(name)) return true;
  ShowRefused(name, what);
  return false;
}

bool AcceptSceneText(std::string_view text, std::string_view what) {
  if (!HasControlCharacter(text)) return true;
  ShowRefused(text, what);
  return false;
}

}  // namespace brix
