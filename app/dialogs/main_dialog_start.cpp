#include "app/dialogs/main_dialog_start.h"

#include "app/settings_store.h"
#include "common/path.h"
#include "scene/scene_format_texts.h"

namespace brix::gui {
namespace {

constexpr const char* kSection = "Selections";

// At most max bytes, not cutting a UTF-8 sequence apart.
std::string Truncated(std::string text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

}  // namespace

std::string ReadStartFields(ConversionRequest& fields) {
  std::string lastImported = ReadSetting(kSection, "LastImported3DS", nullptr);
  fields.outputDir = ReadSetting(kSection, "LastOutputDir", nullptr);
  fields.genSrf = ReadFlagSetting(kSection, "GenSRF", "1");
  fields.genTemplate = ReadFlagSetting(kSection, "GenTemplate", "0");
  fields.useJointInfo = ReadFlagSetting(kSection, "UseJointInfo", "0");
  fields.genFurn = ReadFlagSetting(kSection, "GenFurn", "0");
  fields.genBldg = ReadFlagSetting(kSection, "GenBldg", "0");
  fields.soulClass = "SoulFurniture";
  return lastImported;
}

std::string NamePrefixFor(std::string_view inputPath) {
  return Truncated(SplitPath(inputPath).name, kMaxNamePrefix);
}

const char* InputFileFilter() {
  static const std::string filter = SceneFileFilter();
  return filter.c_str();
}

}  // namespace brix::gui
