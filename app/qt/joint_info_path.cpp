/*
 * Picks the folder by testing the file system at each call, so the answer can change when the
 * directory's permissions do.
 */
#include "app/qt/joint_info_path.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace brix::gui {

std::string JointInfoPathFor(const QString& executableDir, const QString& userConfigDir) {
  QFileInfo directory(executableDir);
  QString folder = directory.isDir() && directory.isWritable()
                       ? executableDir
                       : QDir(userConfigDir).filePath(QStringLiteral("Tarvel/Brix"));
  // Only the path is built: neither the folder nor the file is created here.
  return QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("JointInfo.txt"))).toStdString();
}

std::string JointInfoPath(const QString& executableDir) {
  return JointInfoPathFor(executableDir, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

}  // namespace brix::gui
