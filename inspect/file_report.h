// One file inspected: its kind by its name, the problems its reader found,
// its summary as a report tree and its records as a stream.
#pragma once

#include <functional>
#include <string>

#include "formats/engine_file_kinds.h"
#include "inspect/report_node.h"
#include "inspect/report_sink.h"
#include "readers/read_problem.h"

namespace brix::inspect {

struct FileReport {
  std::string path;
  EngineFileKind kind = EngineFileKind::Unknown;  // by the name
  ReadProblems problems;  // none: the file is well formed
  ReportNode summary;     // an object; empty when the file is not well formed
  // Hands every value to a sink (the fields of the records object); set
  // only when asked for and the file is well formed. It holds what was
  // read, so that the values are made only as they are printed.
  std::function<void(ReportSink&)> records;
  bool wellFormed() const { return problems.empty(); }
};

// Reads the file with the reader of its kind (EngineKindOfPath). A file of
// no known kind is a problem of its own.
FileReport InspectFile(const std::string& path, bool withRecords);

}  // namespace brix::inspect
