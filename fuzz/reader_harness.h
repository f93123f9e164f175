// What every reader target checks of one input: the promises of the
// reader's interface, that an accepted file encodes to records that read
// back the same, and that each output form of brix-inspect prints it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/heap_peak.h"
#include "inspect/file_report.h"
#include "inspect/kind_trees.h"
#include "readers/read_problem.h"

namespace brix::fuzz {

// The outcome and the problems agree (a failure returns the first one);
// each problem is a fault of the content, names the file, lies within the
// input (offset) or its lines, and is one line of text.
void CheckProblems(const Outcome& outcome, const ReadProblems& problems, std::string_view input);

// Every output form of brix-inspect over the report, into memory.
void PrintEveryForm(const inspect::FileReport& report);

// parse(bytes, sink, record) as a reader's Parse*; check(record, bytes) the
// promises of its records; encode(record) its file's bytes again.
template <typename Record, typename Parse, typename Check, typename Encode>
int FuzzReader(const std::uint8_t* data, std::size_t size, const char* name, EngineFileKind kind, Parse parse,
               Check check, Encode encode) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  HeapPeak peak;
  {
    inspect::FileReport report;
    report.path = name;
    report.kind = kind;
    Record record;
    ProblemSink sink(name, report.problems);
    const Outcome parsed = parse(bytes, sink, record);
    CheckProblems(parsed, report.problems, bytes);
    if (parsed) {
      check(record, bytes);
      const std::string again = encode(record);
      ReadProblems problems;
      ProblemSink againSink(name, problems);
      Record reread;
      Expect(parse(again, againSink, reread).ok(), "the records of an accepted file encode to a refused one",
             problems.empty() ? "" : FormatProblem(problems[0]));
      Expect(encode(reread) == again, "the records of an accepted file do not read back the same");
      inspect::SummarizeInto(record, report.summary);
      report.records = [&record](inspect::ReportSink& sink) { inspect::RecordsInto(record, sink); };
    }
    PrintEveryForm(report);
  }
  // The records and the report trees grow with the input, by a bounded
  // factor; nothing grows with a count the input merely claims.
  CheckHeapBound(peak, size, 4096, std::size_t(64) << 20);
  return 0;
}

}  // namespace brix::fuzz
