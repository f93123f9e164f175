// The dialogs as the shared templates describe them: every control of the
// main dialog, the About box and the Joint Info Editor with its id, class,
// text, styles and place in dialog units.
#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/control_ids.h"
#include "app/dialogs/templates.h"
#include "app/win32/about_dlg.h"
#include "app/win32/dialog.h"
#include "tests/win32/win32_test_support.h"

namespace brix {
namespace {

using namespace gui;
using namespace test;

// The buffer starts zeroed, so a failed call gives an empty name that matches no expected class.
std::wstring ClassOf(HWND window) {
  wchar_t name[32] = {};
  ::GetClassNameW(window, name, 32);
  return name;
}

// Windows has one class for several kinds: an icon is a Static with another style, and push
// buttons and check boxes are all Buttons. The style checks in the test below tell them apart.
std::wstring ExpectedClass(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::Icon: return L"Static";
    case ControlKind::Edit:
    case ControlKind::MultiLineEdit: return L"Edit";
    default: return L"Button";
  }
}

TEST(DialogLayerTest, EveryTemplateBuildsItsControlsWhereItPlacesThem) {
  for (const DialogTemplate* dialogTemplate : {&BrixDlgTemplate(), &AboutDlgTemplate(), &JointInfoDlgTemplate()}) {
    SCOPED_TRACE(dialogTemplate->caption);
    win32::Dialog dialog(*dialogTemplate);
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    EXPECT_EQ(TextOf(dialog.window()), dialogTemplate->caption);
    RECT client{};
    ::GetClientRect(dialog.window(), &client);
    // The template's size is that of the client area without frame and caption, so it is mapped to
    // pixels with the dialog's own font and compared with the client rectangle.
    RECT size{0, 0, dialogTemplate->width, dialogTemplate->height};
    ::MapDialogRect(dialog.window(), &size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);

    // The children in creation order, which is the tab order.
    HWND child = ::GetWindow(dialog.window(), GW_CHILD);
    // Controls and child windows advance in step, so a missing or misplaced control shows up as a
    // wrong id from that point on.
    for (const ControlTemplate& control : dialogTemplate->controls) {
      SCOPED_TRACE(control.text);
      // Stops the test here, since the calls below need a real window.
      ASSERT_NE(child, nullptr);
      EXPECT_EQ(static_cast<int>(::GetDlgCtrlID(child)), control.id);
      EXPECT_EQ(ClassOf(child), ExpectedClass(control.kind));
      if (control.kind != ControlKind::Icon) {
        EXPECT_EQ(TextOf(child), control.text);
      }
      const LONG style = ::GetWindowLongW(child, GWL_STYLE);
      // The template's flags and the window's styles are different bits, so both sides are reduced
      // to true or false before they are compared.
      EXPECT_EQ((style & WS_TABSTOP) != 0, (control.styles & kStyleTabStop) != 0);
      // ES_ styles have a meaning only for Edit controls; the same bits mean other things in other
      // classes.
      if (control.kind == ControlKind::MultiLineEdit) {
        EXPECT_TRUE(style & ES_MULTILINE);
        EXPECT_EQ((style & ES_READONLY) != 0, (control.styles & kStyleReadOnly) != 0);
        EXPECT_EQ((style & ES_WANTRETURN) != 0, (control.styles & kStyleWantReturn) != 0);
      }
      if (control.kind == ControlKind::CheckBox) {
        // A button's type is a number within the mask, not a single flag, so the masked value is
        // compared whole.
        EXPECT_EQ(style & BS_TYPEMASK, BS_AUTOCHECKBOX);
      }
      if (control.kind == ControlKind::DefaultPushButton) {
        EXPECT_EQ(style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
      }

      // Placed as the dialog manager maps dialog units: the corner, and the
      // size on its own.
      RECT corner{control.x, control.y, control.width, control.height};
      ::MapDialogRect(dialog.window(), &corner);
      // GetWindowRect answers in screen coordinates; the two corners are mapped into the dialog's
      // client area, where the template places its controls.
      RECT actual{};
      ::GetWindowRect(child, &actual);
      ::MapWindowPoints(nullptr, dialog.window(), reinterpret_cast<POINT*>(&actual), 2);
      EXPECT_EQ(actual.left, corner.left);
      EXPECT_EQ(actual.top, corner.top);
      EXPECT_EQ(actual.bottom - actual.top, corner.bottom);
      // Labels and check boxes may be widened to fit the font, never narrowed.
      if (control.kind == ControlKind::Label || control.kind == ControlKind::CheckBox) {
        EXPECT_GE(actual.right - actual.left, corner.right);
      } else if (control.kind != ControlKind::Icon) {
        // An icon's width is left unchecked, though its position and height are compared above.
        EXPECT_EQ(actual.right - actual.left, corner.right);
      }
      child = ::GetWindow(child, GW_HWNDNEXT);
    }
    // Any window left over here would be a control the template does not list.
    EXPECT_EQ(child, nullptr);
  }
}

// UpdateData(false) carries the field to the control and UpdateData(true) carries it back, both
// through DoDataExchange. The change counter shows whether the control was really written to.
TEST(DialogLayerTest, DataExchangeLeavesAControlAloneThatShowsItsField) {
  struct Probe : win32::Dialog {
    Probe() : Dialog(BrixDlgTemplate()) {}
    std::string prefix;
    void DoDataExchange(win32::DataExchange& exchange) override { exchange.Text(kIdNamePrefix, prefix); }
  } dialog;
  int changes = 0;
  dialog.BindChange(kIdNamePrefix, [&] { ++changes; });
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  dialog.prefix = "chair";
  dialog.UpdateData(false);
  EXPECT_EQ(TextOf(dialog.Control(kIdNamePrefix)), "chair");
  EXPECT_EQ(changes, 1);
  // The control already shows "chair", so this second exchange must not write it again, and the
  // count stays at 1.
  dialog.UpdateData(false);
  EXPECT_EQ(changes, 1);
  // The literal is split because the "c" of "che" would otherwise be read as another hex digit of
  // \xBC. The last character takes four bytes in UTF-8 and a surrogate pair in the control's
  // UTF-16, so both conversions are tried.
  SetText(dialog.Control(kIdNamePrefix), "K\xC3\xBC" "che \xF0\x9F\x98\x80");
  EXPECT_EQ(changes, 2);
  dialog.UpdateData(true);
  EXPECT_EQ(dialog.prefix, "K\xC3\xBC" "che \xF0\x9F\x98\x80");
}

// The field keeps plain "\n" in both directions: "one\ntwo\n" is shown with two CR LF pairs, and
// "three\r\nfour" typed into the control comes back with a single "\n".
TEST(DialogLayerTest, AMultiLineEditsLineBreaksAreCrLfInTheControlOnly) {
  struct Probe : win32::Dialog {
    Probe() : Dialog(JointInfoDlgTemplate()) {}
    std::string text;
    void DoDataExchange(win32::DataExchange& exchange) override { exchange.Text(kIdJointInfoText, text); }
  } dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  dialog.text = "one\ntwo\n";
  dialog.UpdateData(false);
  EXPECT_EQ(TextOf(dialog.Control(kIdJointInfoText)), "one\r\ntwo\r\n");
  SetText(dialog.Control(kIdJointInfoText), "three\r\nfour");
  dialog.UpdateData(true);
  EXPECT_EQ(dialog.text, "three\nfour");
}

TEST(DialogLayerTest, TheAboutBoxShowsTheProgramsIcon) {
  win32::CAboutDlg about;
  ASSERT_TRUE(about.CreateModeless(nullptr));
  // The icon is the template's first control and so the first child; the style check that follows
  // makes sure of it before the icon is asked for.
  HWND icon = ::GetWindow(about.window(), GW_CHILD);
  ASSERT_EQ(::GetWindowLongW(icon, GWL_STYLE) & SS_TYPEMASK, SS_ICON);
  // The test program carries the resources of brix.exe.
  EXPECT_NE(::SendMessageW(icon, STM_GETICON, 0, 0), 0);
  // Compares handles, not pictures: the control must hold the very icon that BrixIcon returns for
  // size 32.
  EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(icon, STM_GETICON, 0, 0)), win32::BrixIcon(32));
  EXPECT_EQ(TextOf(::GetWindow(icon, GW_HWNDNEXT)), "Brix Version 1.0");
}

}  // namespace
}  // namespace brix
