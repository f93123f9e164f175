// The Joint Info Editor: JointInfo.txt as raw text in one edit, and the
// command of the main dialog that opens it, saves it and reloads the joint
// descriptions.
#pragma once

#include <QString>
#include <string>

#include "app/dialogs/templates.h"
#include "app/qt/dialog.h"
#include "common/host.h"
#include "writers/joint_descs.h"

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

// Opens the file at path (creating it empty when missing), shows its text in
// the editor modal to parent, and on OK replaces the file with the edited
// text and reloads list from it. Cancel writes nothing and keeps the list.
// A file that cannot be opened ends the command without a word.
void EditJointDescriptions(Host& host, QWidget* parent, const std::string& path, JointDescList& list);

}  // namespace brix::gui
