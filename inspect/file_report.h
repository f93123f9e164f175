// One file inspected: its kind by its name, the problems its reader found,
// and its summary and records as report trees.
#pragma once

#include <string>
#include <string_view>

#include "inspect/report_node.h"
#include "readers/read_problem.h"

namespace brix::inspect {

enum class FileKind { Unknown, Srf, Uni, Furn, Bldg };

// By the extension, letter case ignored: .SRF, .UNI, .Furn, .Bldg.
FileKind KindOfPath(std::string_view path);
// "SRF", "UNI", "Furn", "Bldg"; "unknown".
const char* KindName(FileKind kind);

struct FileReport {
  std::string path;
  FileKind kind = FileKind::Unknown;
  ReadProblems problems;  // none: the file is well formed
  ReportNode summary;     // an object; empty when the file is not well formed
  ReportNode records;     // every value; filled only when asked for
  bool wellFormed() const { return problems.empty(); }
};

// Reads the file with the reader of its kind. A file of no known kind is a
// problem of its own.
FileReport InspectFile(const std::string& path, bool withRecords);

}  // namespace brix::inspect
