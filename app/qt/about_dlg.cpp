#include "app/qt/about_dlg.h"

#include "app/qt/brix_icon.h"

namespace brix::gui {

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

CAboutDlg::CAboutDlg(QWidget* parent) : Dialog(AboutDlgTemplate(), parent) { SetDialogIcon(BrixIcon()); }

}  // namespace brix::gui
