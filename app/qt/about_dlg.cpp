#include "app/qt/about_dlg.h"

#include "app/qt/brix_icon.h"

namespace brix::gui {

CAboutDlg::CAboutDlg(QWidget* parent) : Dialog(AboutDlgTemplate(), parent) { SetDialogIcon(BrixIcon()); }

}  // namespace brix::gui
