// The output forms of brix-inspect, one printer each, over the reports of
// every file given.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/file_report.h"

namespace brix::inspect {

// Paths and names are shown through DisplayText in the text forms and
// escaped likewise (as \u sequences) in the JSON form. The forms of one
// file print it as soon as it is inspected; the list forms print each
// report in turn.

// The summary form: per file a line "PATH: KIND" and its summary indented,
// or "PATH: KIND, not well formed" and its problems.
void PrintSummary(const FileReport& report, std::ostream& out);
void PrintSummaries(const std::vector<FileReport>& reports, std::ostream& out);

// The --check form: one line per problem, "FILE: offset N: WHAT",
// "FILE: line N: WHAT" or "FILE: WHAT"; nothing for a well-formed file.
void PrintProblems(const FileReport& report, std::ostream& out);
void PrintProblems(const std::vector<FileReport>& reports, std::ostream& out);

// The --dump form: one line per value, "PATH = VALUE", the values of a list
// of numbers on one line; headed by "== FILE" when several files are
// dumped. A file that is not well formed shows its problems instead. Each
// value is printed as the records hand it over.
void PrintDump(const FileReport& report, bool headed, std::ostream& out);
void PrintDump(const std::vector<FileReport>& reports, std::ostream& out);

// What the JSON form holds of each file besides its name, kind and problems.
enum class JsonContent { Problems, Summary, Records };

// The --json form: one document, an object of "formatVersion"
// (kJsonFormatVersion) and "files", an array with an object per file:
// "file", "kind", "wellFormed", "problems" (each with "offset" or "line"
// when it has one, and "what"), and "summary" or "records", every key in
// camelCase (JsonKey). Written to out file by file, the records value by
// value, laid out as nlohmann-json's dump with an indent of 2.
inline constexpr int kJsonFormatVersion = 1;
class JsonSink;
class JsonPrinter {
public:
  JsonPrinter(std::ostream& out, JsonContent content);
  ~JsonPrinter();
  JsonPrinter(const JsonPrinter&) = delete;
  JsonPrinter& operator=(const JsonPrinter&) = delete;
  void File(const FileReport& report);
  // Ends the document (and its last line).
  void Finish();

private:
  std::unique_ptr<JsonSink> sink_;
  JsonContent content_;
};

std::string JsonReport(const std::vector<FileReport>& reports, JsonContent content);

// The key the JSON form gives a label of the text forms: its words run
// together in camelCase, what is neither letter nor digit dropped ("box
// middle minus seat top" -> "boxMiddleMinusSeatTop"); a key already in
// camelCase stays as it is.
std::string JsonKey(std::string_view label);

// A JSON string literal of text: what is not UTF-8 escaped (Utf8Escaped), and
// every control character (DEL and the C1 controls included) and
// bidirectional formatting character as a \u sequence.
std::string JsonString(std::string_view text);

}  // namespace brix::inspect
