// The summary and the records of each kind of file as report trees.
#pragma once

#include "inspect/report_node.h"
#include "inspect/report_sink.h"
#include "readers/bldg_reader.h"
#include "readers/furn_reader.h"
#include "readers/srf_reader.h"
#include "readers/uni_reader.h"

namespace brix::inspect {

// Fills summary (an object) with what a person reads at a glance.
void SummarizeInto(const SrfFile& srf, ReportNode& summary);
void SummarizeInto(const UniFile& uni, ReportNode& summary);
void SummarizeInto(const FurnFile& furn, ReportNode& summary);
void SummarizeInto(const BldgFile& bldg, ReportNode& summary);

// Hands every value of the file to records, in file order: the fields of
// the records object, without the object's own Open and Close.
void RecordsInto(const SrfFile& srf, ReportSink& records);
void RecordsInto(const UniFile& uni, ReportSink& records);
void RecordsInto(const FurnFile& furn, ReportSink& records);
void RecordsInto(const BldgFile& bldg, ReportSink& records);

}  // namespace brix::inspect
