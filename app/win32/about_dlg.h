// The About box: the program's icon, name, version and maker.
#pragma once

#include "app/win32/dialog.h"

namespace brix::win32 {

class CAboutDlg : public Dialog {
public:
  CAboutDlg();

protected:
  void OnInitDialog() override;
};

// The program's icon (the ICON resource 1), at the given size.
HICON BrixIcon(int size);

}  // namespace brix::win32
