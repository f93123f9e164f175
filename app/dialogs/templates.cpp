#include "app/dialogs/templates.h"

#include "app/dialogs/control_ids.h"

namespace brix::gui {
namespace {

constexpr unsigned kEditStyles = kStyleAutoHScroll | kStyleBorder | kStyleTabStop;

}  // namespace

const DialogTemplate& BrixDlgTemplate() {
  static const DialogTemplate dialogTemplate{
      "Tarvel Brix",
      391,
      265,
      {
          {kIdInputPath, ControlKind::Edit, "", 60, 33, 244, 12, kEditStyles},
          {kNoId, ControlKind::Label, "3DS File:", 8, 32, 30, 8, kStyleNone},
          {kNoId, ControlKind::Label, "Output Dir.:", 8, 58, 37, 8, kStyleNone},
          {kIdOutputDir, ControlKind::Edit, "", 60, 56, 244, 12, kEditStyles},
          {kIdGenSrf, ControlKind::CheckBox, "Create SRF File(s)", 61, 103, 73, 10, kStyleTabStop},
          {kIdGenTemplate, ControlKind::CheckBox, "Create Template UNI", 61, 123, 83, 10, kStyleTabStop},
          {kIdCreate, ControlKind::PushButton, "Create!", 26, 223, 50, 14, kStyleTabStop},
          {kIdUseJointInfo, ControlKind::CheckBox, "Use Joint Descriptions", 61, 143, 86, 10, kStyleTabStop},
          {kIdEditJointInfo, ControlKind::PushButton, "Edit Joint Descriptions...", 154, 141, 124, 14, kStyleTabStop},
          {kNoId, ControlKind::Label, "Name Prefix:", 8, 81, 41, 8, kStyleNone},
          {kIdNamePrefix, ControlKind::Edit, "", 60, 79, 86, 12, kEditStyles},
          {kIdMuscleMode, ControlKind::CheckBox, "Muscle Mode", 60, 14, 59, 10, kStyleTabStop},
          {kNoId, ControlKind::Label, "(MM: Base)", 7, 42, 37, 8, kStyleNone},
          {kNoId, ControlKind::Label, "(MM: SRF Name)", 7, 91, 56, 8, kStyleNone},
          {kIdLog, ControlKind::MultiLineEdit, "", 94, 200, 290, 58,
           kStyleReadOnly | kStyleVScroll | kStyleAutoHScroll | kStyleBorder | kStyleTabStop | kStyleClientEdge},
          {kIdGenFurn, ControlKind::CheckBox, "Create .Furn File", 61, 163, 67, 10, kStyleTabStop},
          {kNoId, ControlKind::Label, "Soul Class:", 153, 173, 36, 8, kStyleNone},
          {kIdSoulClass, ControlKind::Edit, "", 194, 171, 118, 12, kEditStyles},
          {kIdGenBldg, ControlKind::CheckBox, "Create .Bldg File", 61, 183, 67, 10, kStyleTabStop},
          {kIdPreview, ControlKind::PushButton, "Preview...", 26, 243, 50, 14, kStyleTabStop},
      }};
  return dialogTemplate;
}

const DialogTemplate& AboutDlgTemplate() {
  static const DialogTemplate dialogTemplate{
      "About Brix",
      235,
      55,
      {
          {kNoId, ControlKind::Icon, "", 11, 17, 20, 20, kStyleNone},
          {kNoId, ControlKind::Label, "Brix Version 1.0", 40, 10, 119, 8, kStyleNone},
          {kNoId, ControlKind::Label, "Copyright (C) Tarvel\nAll rights reserved.", 40, 25, 119, 23, kStyleNone},
          {kIdOk, ControlKind::DefaultPushButton, "OK", 178, 7, 50, 14, kStyleTabStop},
      }};
  return dialogTemplate;
}

const DialogTemplate& JointInfoDlgTemplate() {
  static const DialogTemplate dialogTemplate{
      "Joint Info Editor",
      387,
      196,
      {
          {kIdOk, ControlKind::DefaultPushButton, "OK", 135, 175, 50, 14, kStyleTabStop},
          {kIdCancel, ControlKind::PushButton, "Cancel", 201, 175, 50, 14, kStyleTabStop},
          {kNoId, ControlKind::Label, "Example: chest, lft_uprarm, LeftShoulder, +, +, +, 140, 360, 320, 30, 340, 90",
           7, 7, 240, 8, kStyleNone},
          {kIdJointInfoText, ControlKind::MultiLineEdit, "", 7, 19, 373, 151,
           kStyleWantReturn | kStyleAutoHScroll | kStyleAutoVScroll | kStyleBorder | kStyleTabStop},
      }};
  return dialogTemplate;
}

}  // namespace brix::gui
