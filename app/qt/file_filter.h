// File-open filters: the "description|pattern|...||" form of the browse
// edits carried over to Qt's "description (patterns);;..." form.
#pragma once

#include <QString>

namespace brix::gui {

// The browse edit's filter when none is set.
inline constexpr const char* kDefaultFileFilter = "All files (*.*)|*.*||";

// Each description and pattern pair becomes "description (patterns)":
// patterns separated by ";" are listed with spaces, "*.*" becomes "*" (every
// file, with or without a dot), and a description that already ends in its
// pattern list in parentheses shows it once. An incomplete last pair is
// dropped; an empty result means every file.
QString ToQtFileFilter(const QString& filter);

}  // namespace brix::gui
