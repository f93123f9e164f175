// The JSON form, by nlohmann-json: a well-kept library does the escaping.
#include <charconv>

#include <nlohmann/json.hpp>

#include "inspect/printers.h"

namespace brix::inspect {
namespace {

using json = nlohmann::ordered_json;

// A single-precision value as the double of its shortest text, so that
// 0.1f is written 0.1 rather than 0.10000000149011612.
double ShortestDouble(double value) {
  const std::string text = RealText(value, true);
  double shortest = value;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), shortest);
  return result.ec == std::errc() ? shortest : value;
}

json ToJson(const ReportNode& node) {
  switch (node.type) {
    case ReportNode::Type::Text:
      return node.text;
    case ReportNode::Type::Integer:
      return node.integer;
    case ReportNode::Type::Real:
      return node.single ? ShortestDouble(node.real) : node.real;
    case ReportNode::Type::Flag:
      return node.flag;
    case ReportNode::Type::List: {
      json list = json::array();
      for (const ReportNode& child : node.children) list.push_back(ToJson(child));
      return list;
    }
    case ReportNode::Type::Object:
      break;
  }
  json object = json::object();
  for (const ReportNode& child : node.children) object[child.key] = ToJson(child);
  return object;
}

json ProblemJson(const Error& problem) {
  json p = json::object();
  if (problem.place == ErrorPlace::Offset) p["offset"] = problem.position;
  if (problem.place == ErrorPlace::Line) p["line"] = problem.position;
  p["what"] = problem.reason;
  return p;
}

}  // namespace

std::string JsonReport(const std::vector<FileReport>& reports, JsonContent content) {
  json files = json::array();
  for (const FileReport& report : reports) {
    json file = json::object();
    file["file"] = report.path;
    file["kind"] = KindName(report.kind);
    file["wellFormed"] = report.wellFormed();
    json problems = json::array();
    for (const Error& problem : report.problems) problems.push_back(ProblemJson(problem));
    file["problems"] = problems;
    if (report.wellFormed() && content == JsonContent::Summary) file["summary"] = ToJson(report.summary);
    if (report.wellFormed() && content == JsonContent::Records) file["records"] = ToJson(report.records);
    files.push_back(std::move(file));
  }
  // Names from a scene are bytes of the system's code page: what is not
  // UTF-8 is replaced rather than refused.
  return files.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace brix::inspect
