// One file inspected: its kind by its name, the problems its reader found,
// its summary as a report tree and its records as a stream.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "inspect/report_node.h"
#include "inspect/report_sink.h"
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
  // Hands every value to a sink (the fields of the records object); set
  // only when asked for and the file is well formed. It holds what was
  // read, so that the values are made only as they are printed.
  std::function<void(ReportSink&)> records;
  bool wellFormed() const { return problems.empty(); }
};

// Reads the file with the reader of its kind. A file of no known kind is a
// problem of its own.
FileReport InspectFile(const std::string& path, bool withRecords);

}  // namespace brix::inspect
