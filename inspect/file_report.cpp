#include "inspect/file_report.h"

#include <memory>

#include "inspect/kind_trees.h"

namespace brix::inspect {
namespace {

// Reads report.path with read into a Record, its summary and (when asked
// for) its records as the trees of kind_trees.h give them.
template <typename Record, Outcome (*Read)(const std::string&, ReadProblems&, Record&)>
void Inspect(FileReport& report, bool withRecords) {
  auto record = std::make_shared<Record>();
  if (!Read(report.path, report.problems, *record)) return;
  SummarizeInto(*record, report.summary);
  if (withRecords) report.records = [record](ReportSink& sink) { RecordsInto(*record, sink); };
}

// How each kind of file is inspected: one row per kind.
struct InspectRow {
  EngineFileKind kind;
  void (*inspect)(FileReport& report, bool withRecords);
};

constexpr InspectRow kInspectRows[] = {
    {EngineFileKind::Srf, Inspect<SrfFile, ReadSrf>},
    {EngineFileKind::Uni, Inspect<UniFile, ReadUni>},
    {EngineFileKind::Furn, Inspect<FurnFile, ReadFurn>},
    {EngineFileKind::Bldg, Inspect<BldgFile, ReadBldg>},
};
static_assert(OneRowPerKind(kInspectRows), "every kind of engine file has its reader and report trees");

}  // namespace

FileReport InspectFile(const std::string& path, bool withRecords) {
  FileReport report;
  report.path = path;
  report.kind = EngineKindOfPath(path);
  if (const InspectRow* row = RowOfKind(kInspectRows, report.kind)) {
    row->inspect(report, withRecords);
  } else {
    report.problems.push_back(Error::At(
        ErrorKind::Refused, path, "is of no kind Brix writes: the name ends in none of " + EngineExtensionList()));
  }
  return report;
}

}  // namespace brix::inspect
