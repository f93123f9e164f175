#include "app/dialogs/joint_info_file.h"

#include "app/dialogs/joint_info_text.h"
#include "common/output_file.h"
#include "common/run_context.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/system.h"

namespace brix::gui {
namespace {

// The whole file from its start; 0 or the system's error code.
int ReadAll(platform::File& file, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    std::size_t got = 0;
    if (const int error = file.ReadSome(buffer, sizeof(buffer), got); error != 0) return error;
    if (got == 0) return 0;
    bytes.append(buffer, got);
  }
}

}  // namespace

std::string JointInfoPathFor(const std::string& executableDir, const std::string& userConfigDir) {
  using platform::WithNativeSeparator;
  const std::string folder = platform::IsWritableDirectory(executableDir)
                                 ? WithNativeSeparator(executableDir)
                                 : WithNativeSeparator(WithNativeSeparator(WithNativeSeparator(userConfigDir) + "Tarvel") + "Brix");
  return folder + "JointInfo.txt";
}

std::string JointInfoPath(const std::string& executableDir) {
  return JointInfoPathFor(executableDir, platform::UserConfigDirectory());
}

void EditJointDescriptions(Host& host, const std::string& path, JointDescList& list, const JointInfoEditor& edit) {
  // The per-user folder of the joint descriptions may not exist yet.
  (void)platform::MakeParentDirectories(path);
  // Opened for reading and writing, so that a file we could not save ends
  // the command here; a missing file is created empty.
  platform::File file;
  if (file.OpenForUpdate(path) != 0) return;
  std::string bytes;
  if (const int error = ReadAll(file, bytes); error != 0) {
    // A text read only in part must not be saved over the whole file.
    host.ShowMessage("File Error", "File: " + path + "\nError: " + platform::SystemErrorText(error),
                     MessageIcon::Error);
    return;
  }
  JointInfoText contents = DecodeJointInfo(bytes);
  if (!edit(contents.text)) return;

  (void)file.Close();
  // Saved whole and atomically: a failed write keeps the earlier file.
  const RunContext save(host);
  ShowFileFailure(save, WriteWholeFile(save, path, EncodeJointInfo(contents), FileMode::Text));
  (void)LoadJointDescs(list, path);  // a failed save was shown above
}

}  // namespace brix::gui
