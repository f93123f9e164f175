// The output forms of brix-inspect, one printer each, over the reports of
// every file given.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "inspect/file_report.h"

namespace brix::inspect {

// The summary form: per file a line "PATH: KIND" and its summary indented,
// or "PATH: KIND, not well formed" and its problems.
void PrintSummaries(const std::vector<FileReport>& reports, std::ostream& out);

// The --check form: one line per problem, "FILE: offset N: WHAT",
// "FILE: line N: WHAT" or "FILE: WHAT"; nothing for a well-formed file.
void PrintProblems(const std::vector<FileReport>& reports, std::ostream& out);

// The --dump form: one line per value, "PATH = VALUE", the values of a list
// of numbers on one line; with several files each is headed "== FILE".
// A file that is not well formed shows its problems instead.
void PrintDump(const std::vector<FileReport>& reports, std::ostream& out);

// What the JSON form holds of each file besides its name, kind and problems.
enum class JsonContent { Problems, Summary, Records };

// The --json form: one document, an array with an object per file:
// "file", "kind", "wellFormed", "problems" (each with "offset" or "line"
// when it has one, and "what"), and "summary" or "records".
std::string JsonReport(const std::vector<FileReport>& reports, JsonContent content);

}  // namespace brix::inspect
