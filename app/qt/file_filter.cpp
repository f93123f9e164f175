#include "app/qt/file_filter.h"

#include <QStringList>

namespace brix::gui {
namespace {

QString QtPatterns(const QString& patterns) {
  QStringList list;
  for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
    QString trimmed = pattern.trimmed();
    if (trimmed.isEmpty()) continue;
    list.append(trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
  }
  return list.join(u' ');
}

// The description without a trailing "(pattern)" that repeats the pattern.
QString BareDescription(const QString& description, const QString& pattern) {
  QString trimmed = description.trimmed();
  QString suffix = QLatin1Char('(') + pattern.trimmed() + QLatin1Char(')');
  if (trimmed.endsWith(suffix)) return trimmed.left(trimmed.size() - suffix.size()).trimmed();
  return trimmed;
}

}  // namespace

QString ToQtFileFilter(const QString& filter) {
  QString body = filter;
  while (body.endsWith(u'|')) body.chop(1);
  const QStringList parts = body.split(u'|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = QtPatterns(parts[i + 1]);
    if (patterns.isEmpty()) continue;
    QString description = BareDescription(parts[i], parts[i + 1]);
    entries.append(description.isEmpty() ? patterns : description + QStringLiteral(" (") + patterns + u')');
  }
  return entries.join(QStringLiteral(";;"));
}

}  // namespace brix::gui
