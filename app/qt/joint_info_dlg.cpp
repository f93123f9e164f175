/*
 * Copies text into the edit on show and back on OK.
 */
#include "app/qt/joint_info_dlg.h"

#include <QShowEvent>

#include "app/dialogs/control_ids.h"

namespace brix::gui {

CJointInfoDlg::CJointInfoDlg(QWidget* parent) : Dialog(JointInfoDlgTemplate(), parent) {}

void CJointInfoDlg::DoDataExchange(DataExchange& exchange) { exchange.Text(kIdJointInfoText, text); }

void CJointInfoDlg::showEvent(QShowEvent* event) {
  // Restoring a minimised window also sends a show event; refilling then would lose what was
  // typed.
  if (!event->spontaneous()) UpdateData(false);
  Dialog::showEvent(event);
}

void CJointInfoDlg::accept() {
  UpdateData(true);
  Dialog::accept();
}

}  // namespace brix::gui
