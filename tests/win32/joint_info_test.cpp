// The Joint Info Editor of brix.exe, opened by the main dialog's button:
// its edit shows the file's text with CR LF line breaks, OK and Cancel end
// it, and what OK leaves is saved and reloaded. What the command does with
// the file is tested with the controller (tests/app).
#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/control_ids.h"
#include "app/win32/brix_dlg.h"
#include "app/win32/joint_info.h"
#include "tests/app/scoped_settings.h"
#include "tests/support/scene_builder.h"
#include "tests/win32/win32_test_support.h"
#include "tests/support/joint_lines.h"

namespace brix {
namespace {

using namespace gui;
using namespace test;


TEST(JointInfoTest, TheEditorShowsTheFileAndItsButtonsEndIt) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    ScopedSettings settings;
    TempDir exeDir;
    const std::string path = exeDir.File("JointInfo.txt");
    WriteBytes(path, kShoulder + "\r\n");
    win32::CBrixDlg main(exeDir.path());
    std::string shown;
    main.runJointInfoEditor = [&](win32::CJointInfoDlg& dialog, HWND owner) {
      EXPECT_EQ(owner, main.window());
      EXPECT_TRUE(dialog.CreateModeless(owner));
      EXPECT_EQ(TextOf(dialog.window()), "Joint Info Editor");
      shown = TextOf(dialog.Control(kIdJointInfoText));
      SetText(dialog.Control(kIdJointInfoText), kShoulder + "\r\n" + kElbow + "\r\n");
      ::SendMessageW(dialog.window(), WM_COMMAND, MAKEWPARAM(ok ? IDOK : IDCANCEL, BN_CLICKED), 0);
      EXPECT_EQ(dialog.window(), nullptr);
      return static_cast<INT_PTR>(ok ? IDOK : IDCANCEL);
    };
    ASSERT_TRUE(main.CreateModeless(nullptr));
    EXPECT_EQ(main.jointDescs().size(), 1u);
    Click(main.Control(kIdEditJointInfo));
    EXPECT_EQ(shown, kShoulder + "\r\n");
    EXPECT_EQ(ReadBytes(path), ok ? kShoulder + "\r\n" + kElbow + "\r\n" : kShoulder + "\r\n");
    EXPECT_EQ(main.jointDescs().size(), ok ? 2u : 1u);
    // Nothing is logged by the editor.
    EXPECT_EQ(main.logPane().text(), "Ready\r\n");
  }
}

}  // namespace
}  // namespace brix
