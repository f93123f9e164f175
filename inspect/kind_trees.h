// The summary and the records of each kind of file as report trees.
#pragma once

#include "inspect/report_node.h"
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

// Fills records (an object) with every value of the file, in file order.
void RecordsInto(const SrfFile& srf, ReportNode& records);
void RecordsInto(const UniFile& uni, ReportNode& records);
void RecordsInto(const FurnFile& furn, ReportNode& records);
void RecordsInto(const BldgFile& bldg, ReportNode& records);

}  // namespace brix::inspect
