// Control ids of the three dialogs.
#pragma once

namespace brix::gui {

// Main dialog.
inline constexpr int kIdInputPath = 1000;      // "3DS File:", a file browse edit
inline constexpr int kIdOutputDir = 1001;      // "Output Dir.:", a folder browse edit
inline constexpr int kIdGenSrf = 1003;         // "Create SRF File(s)"
inline constexpr int kIdGenTemplate = 1004;    // "Create Template UNI"
inline constexpr int kIdCreate = 1005;         // "Create!"
inline constexpr int kIdUseJointInfo = 1007;   // "Use Joint Descriptions"
inline constexpr int kIdEditJointInfo = 1008;  // "Edit Joint Descriptions..."
inline constexpr int kIdNamePrefix = 1010;     // "Name Prefix:"
inline constexpr int kIdMuscleMode = 1011;     // "Muscle Mode"
inline constexpr int kIdLog = 1012;            // the log pane
inline constexpr int kIdGenFurn = 1013;        // "Create .Furn File"
inline constexpr int kIdSoulClass = 1014;      // "Soul Class:"
inline constexpr int kIdGenBldg = 1015;        // "Create .Bldg File"
inline constexpr int kIdPreview = 1016;        // "Preview...", the files of the last run

// Joint Info Editor.
inline constexpr int kIdJointInfoText = 1009;

}  // namespace brix::gui
