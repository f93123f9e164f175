#include "app/qt/joint_info_dlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QShowEvent>

#include "app/dialogs/control_ids.h"
#include "app/dialogs/joint_info_text.h"
#include "common/host.h"
#include "common/output_file.h"
#include "common/run_context.h"

namespace brix::gui {

CJointInfoDlg::CJointInfoDlg(QWidget* parent) : Dialog(JointInfoDlgTemplate(), parent) {}

void CJointInfoDlg::DoDataExchange(DataExchange& exchange) { exchange.Text(kIdJointInfoText, text); }

void CJointInfoDlg::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) UpdateData(false);
  Dialog::showEvent(event);
}

void CJointInfoDlg::accept() {
  UpdateData(true);
  Dialog::accept();
}

namespace {

void ShowReadError(Host& host, const QFile& file, const std::string& path) {
  host.ShowMessage("File Error", "File: " + path + "\nError: " + file.errorString().toStdString(), MessageIcon::Error);
}

}  // namespace

void EditJointDescriptions(Host& host, QWidget* parent, const std::string& path, JointDescList& list) {
  const QString filePath = QString::fromStdString(path);
  // The per-user folder of the joint descriptions may not exist yet.
  QDir().mkpath(QFileInfo(filePath).absolutePath());
  // Opened for reading and writing, so that a file we could not save ends
  // the command here; a missing file is created empty.
  QFile file(filePath);
  if (!file.open(QIODevice::ReadWrite)) return;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    // A text read only in part must not be saved over the whole file.
    ShowReadError(host, file, path);
    return;
  }
  JointInfoText contents = DecodeJointInfo(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));

  CJointInfoDlg dialog(parent);
  dialog.text = QString::fromStdString(contents.text);
  if (dialog.exec() != QDialog::Accepted) return;

  contents.text = dialog.text.toStdString();
  file.close();
  // Saved whole and atomically: a failed write keeps the earlier file.
  const RunContext save(host);
  ShowFileFailure(save, WriteWholeFile(save, path, EncodeJointInfo(contents), FileMode::Text));
  (void)LoadJointDescs(list, path);  // a failed save was shown above
}

}  // namespace brix::gui
