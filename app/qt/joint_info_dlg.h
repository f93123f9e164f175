// The Joint Info Editor: JointInfo.txt as raw text in one edit. The main
// dialog's controller opens, saves and reloads the file around it.
#pragma once

#include <QString>

#include "app/dialogs/templates.h"
#include "app/qt/dialog.h"

namespace brix::gui {

class CJointInfoDlg : public Dialog {
  Q_OBJECT

public:
  explicit CJointInfoDlg(QWidget* parent = nullptr);

  // The text being edited: set before the dialog runs; after OK it holds
  // what the edit showed.
  QString text;

  void accept() override;

protected:
  void DoDataExchange(DataExchange& exchange) override;
  void showEvent(QShowEvent* event) override;
};

}  // namespace brix::gui
