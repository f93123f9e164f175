// The Joint Info Editor of Windows: JointInfo.txt as raw text in one edit,
// where it lives, and the main dialog's command that opens it, saves it
// atomically and reloads the joint descriptions.
#pragma once

#include "app/win32/windows_api.h"

#include <string>
#include <string_view>

#include "app/win32/dialog.h"
#include "common/host.h"
#include "writers/joint_descs.h"

namespace brix::win32 {

// JointInfo.txt beside the executable (in executableDir), or in
// userDataDir\Tarvel\Brix\ when the executable's folder cannot be written,
// as for an installed program.
std::string JointInfoPathFor(const std::string& executableDir, const std::string& userDataDir);
// The same for this process: its executable's folder and the user's
// application-data folder (%APPDATA%).
std::string JointInfoPath(const std::string& executableDir);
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

// Opens the file at path (creating it empty when missing), shows its text in
// the editor modal to owner, and on OK replaces the file with the edited
// text and reloads list from it. Cancel writes nothing and keeps the list.
// A file that cannot be opened ends the command without a word. run, when
// given, runs the editor in place of RunModal (tests answer it so).
void EditJointDescriptions(Host& host, HWND owner, const std::string& path, JointDescList& list,
                           const std::function<INT_PTR(CJointInfoDlg&, HWND)>& run = {});

}  // namespace brix::win32
