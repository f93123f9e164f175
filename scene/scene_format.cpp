/*
 * Decides the format of a scene file from its bytes and its name, and answers questions about
 * names alone. Everything is driven by the table of formats: helpers walk its rows for a content
 * test or an extension rule, and the first match wins. The extension is lowered before any
 * comparison, since the table holds lower case.
 */
#include "scene/scene_format.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "common/path.h"
#include "scene/scene_formats.h"

namespace brix {
namespace {

std::string LowerExtension(std::string_view path) { return AsciiLowered(SplitPath(path).extension); }

bool HasExtension(const SceneFormatRow& row, std::string_view extension) {
  const std::vector<std::string_view> extensions = RowExtensions(row);
  return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// The form a row's extension names.
SceneFormat FormNamed(const SceneFormatRow& row, std::string_view extension) {
  // For a row with ".gltf .glb" and the form extension ".glb", ".glb" gives the row's second form
  // and ".gltf" its own format. The emptiness test keeps an unset form extension from equalling an
  // empty extension.
  return !row.detection.formExtension.empty() && extension == row.detection.formExtension ? row.detection.form
                                                                                          : row.format;
}

// The first row's form that a content test of each row shows.
SceneFormat ByContent(std::string_view bytes, ContentTest SceneDetection::*test) {
  // The member pointer picks which test of the row to run. A row without that test is skipped, and
  // a test that answers Unknown passes the bytes on to the next row.
  for (const SceneFormatRow& row : SceneFormatTable())
    if (const ContentTest matches = row.detection.*test)
      if (const SceneFormat form = matches(bytes); form != SceneFormat::Unknown) return form;
  return SceneFormat::Unknown;
}

// The first row whose extensions follow rule and hold extension.
SceneFormat ByExtension(std::string_view extension, ExtensionRule rule) {
  for (const SceneFormatRow& row : SceneFormatTable())
    if (row.detection.extensions == rule && HasExtension(row, extension)) return FormNamed(row, extension);
  return SceneFormat::Unknown;
}

}  // namespace

// Each step runs only while the format is still Unknown, so the order of these lines is the
// precedence. A file named a.obj that holds JSON text is taken by the syntax step before its
// extension is looked at.
SceneFormat DetectSceneFormat(std::string_view path, std::string_view bytes) {
  const std::string extension = LowerExtension(path);
  SceneFormat format = ByContent(bytes, &SceneDetection::signature);
  if (format == SceneFormat::Unknown) format = ByContent(bytes, &SceneDetection::syntax);
  if (format == SceneFormat::Unknown) format = ByExtension(extension, ExtensionRule::Decides);
  // This follows the deciding extensions because statements are weaker evidence: a name that
  // decides is believed over them.
  if (format == SceneFormat::Unknown) format = ByContent(bytes, &SceneDetection::statements);
  if (format == SceneFormat::Unknown) format = ByExtension(extension, ExtensionRule::Fallback);
  return format;
}

bool IsSceneFileName(std::string_view path) {
  const std::string extension = LowerExtension(path);
  for (const SceneFormatRow& row : SceneFormatTable())
    if (HasExtension(row, extension)) return true;
  return false;
}

std::string SameFormatPattern(std::string_view path) {
  const std::string extension = LowerExtension(path);
  // Points into the table, which lives as long as the program, so it stays valid after the loops.
  const SceneFormatRow* same = nullptr;
  for (const SceneFormatRow& row : SceneFormatTable())
    if (!same && HasExtension(row, extension)) same = &row;
  // Runs to effect only when no row has the extension; testing same in both loops keeps the first
  // match.
  for (const SceneFormatRow& row : SceneFormatTable())
    if (!same && row.detection.extensions == ExtensionRule::Fallback) same = &row;
  if (!same) return {};
  std::vector<std::string_view> extensions = RowExtensions(*same);
  // Sorted so the pattern does not depend on the order within the row: ".gltf .glb" becomes
  // "*.glb;*.gltf".
  std::sort(extensions.begin(), extensions.end());
  std::string pattern;
  for (std::string_view each : extensions) pattern += (pattern.empty() ? "*" : ";*") + std::string(each);
  return pattern;
}

}  // namespace brix
