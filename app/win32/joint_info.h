// The Joint Info Editor of Windows: JointInfo.txt as raw text in one edit.
// The main dialog's controller opens, saves and reloads the file around it.
#pragma once

#include "app/win32/windows_api.h"

#include <string>

#include "app/win32/dialog.h"

namespace brix::win32 {

// The folder of the running executable.
std::string ExecutableDir();

class CJointInfoDlg : public Dialog {
public:
  CJointInfoDlg();
  // The text being edited: set before the dialog runs; after OK it holds
  // what the edit showed.
  std::string text;

protected:
  void OnInitDialog() override;
  void DoDataExchange(DataExchange& exchange) override;
};

}  // namespace brix::win32
