// brix.exe: the dialog program of Windows.
#include "app/win32/windows_api.h"

#include <objbase.h>
#include <stdlib.h>

#include <string>

#include "app/dialogs/main_dialog_start.h"
#include "app/win32/brix_dlg.h"
#include "platform/system.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The file pickers are COM objects of the shell.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  brix::platform::IgnoreFileSizeSignal();
  int status = 0;
  {
    brix::win32::CBrixDlg dialog;
    if (!dialog.CreateModeless(nullptr)) {
      status = 1;
    } else {
      // A scene named on the command line ("Open with") fills the scene field.
      const std::string scene = brix::gui::SceneArgument(brix::platform::ProgramArguments(__argc, __argv));
      if (!scene.empty()) dialog.controller().OpenScene(scene);
      MSG message;
      while (dialog.window() && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(dialog.window(), &message)) {
          ::TranslateMessage(&message);
          ::DispatchMessageW(&message);
        }
      }
    }
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return status;
}
