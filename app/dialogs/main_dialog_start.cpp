#include "app/dialogs/main_dialog_start.h"

#include "app/settings_store.h"
#include "common/path.h"
#include "scene/assimp/assimp_scene.h"

namespace brix::gui {
namespace {

constexpr const char* kSection = "Selections";
constexpr const char* kInputFilter =
    "Scenes (*.3ds;*.gltf;*.glb;*.obj)|*.3ds;*.gltf;*.glb;*.obj|3DS files (*.3ds)|*.3ds|"
    "glTF files (*.gltf;*.glb)|*.gltf;*.glb|OBJ files (*.obj)|*.obj|All Files (*.*)|*.*||";
constexpr const char* kInputFilterWithAssimp =
    "Scenes (*.3ds;*.gltf;*.glb;*.obj;*.fbx;*.dae)|*.3ds;*.gltf;*.glb;*.obj;*.fbx;*.dae|3DS files (*.3ds)|*.3ds|"
    "glTF files (*.gltf;*.glb)|*.gltf;*.glb|OBJ files (*.obj)|*.obj|FBX files (*.fbx)|*.fbx|"
    "Collada files (*.dae)|*.dae|All Files (*.*)|*.*||";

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

const char* InputFileFilter() { return AssimpScenesRead() ? kInputFilterWithAssimp : kInputFilter; }

}  // namespace brix::gui
