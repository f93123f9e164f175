#include "app/qt/brix_app.h"

#include "app/qt/brix_dlg.h"

namespace brix::gui {

int CBrixApp::InitInstance(const std::string& scenePath) {
  CBrixDlg dialog;
  if (!scenePath.empty()) dialog.controller().OpenScene(scenePath);
  dialog.exec();
  return 0;
}

}  // namespace brix::gui
