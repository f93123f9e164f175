/*
 * Picks a reader from a file's name, runs it and gathers the outcome in one FileReport.
 * InspectFile sets the path and kind, then hands the report to the Inspect template, which fills
 * the problems, the summary and, on request, a function that streams the records. A failed read
 * leaves only problems behind.
 */
#include "inspect/file_report.h"

#include <memory>

#include "common/ascii.h"
#include "inspect/kind_trees.h"
#include "readers/bldg_reader.h"
#include "readers/furn_reader.h"
#include "readers/srf_reader.h"
#include "readers/uni_reader.h"

namespace brix::inspect {
namespace {

template <typename Record, typename Read>
void Inspect(FileReport& report, bool withRecords, Read read) {
  auto record = std::make_shared<Record>();
  if (!read(report.path, report.problems, *record)) return;
  SummarizeInto(*record, report.summary);
  // The lambda shares ownership of the record, so the values outlive this call and stay in memory
  // until the last copy of the function is gone.
  if (withRecords) report.records = [record](ReportSink& sink) { RecordsInto(*record, sink); };
}

}  // namespace

// Only the end of the name counts, never the contents: "a.srf.uni" is a UNI file.
FileKind KindOfPath(std::string_view path) {
  if (EndsWithNoCase(path, ".srf")) return FileKind::Srf;
  if (EndsWithNoCase(path, ".uni")) return FileKind::Uni;
  if (EndsWithNoCase(path, ".furn")) return FileKind::Furn;
  if (EndsWithNoCase(path, ".bldg")) return FileKind::Bldg;
  return FileKind::Unknown;
}

const char* KindName(FileKind kind) {
  switch (kind) {
    case FileKind::Srf: return "SRF";
    case FileKind::Uni: return "UNI";
    case FileKind::Furn: return "Furn";
    case FileKind::Bldg: return "Bldg";
    case FileKind::Unknown: break;
  }
  return "unknown";
}

FileReport InspectFile(const std::string& path, bool withRecords) {
  FileReport report;
  report.path = path;
  report.kind = KindOfPath(path);
  switch (report.kind) {
    case FileKind::Srf: Inspect<SrfFile>(report, withRecords, ReadSrf); break;
    case FileKind::Uni: Inspect<UniFile>(report, withRecords, ReadUni); break;
    case FileKind::Furn: Inspect<FurnFile>(report, withRecords, ReadFurn); break;
    case FileKind::Bldg: Inspect<BldgFile>(report, withRecords, ReadBldg); break;
    case FileKind::Unknown:
      report.problems.push_back(Error::At(
          ErrorKind::Refused, path, "is of no kind Brix writes: the name ends in none of .SRF, .UNI, .Furn, .Bldg"));
      break;
  }
  return report;
}

}  // namespace brix::inspect
