#include <algorithm>
#include <sstream>

#include "inspect/printers.h"

namespace brix::inspect {
namespace {

bool IsLeafList(const ReportNode& node) {
  return node.type == ReportNode::Type::List &&
         std::all_of(node.children.begin(), node.children.end(), [](const ReportNode& c) { return c.IsLeaf(); });
}

// A leaf or a list of leaves as one text; an empty list is "none".
std::string InlineText(const ReportNode& node) {
  if (node.IsLeaf()) return LeafText(node);
  if (node.children.empty()) return "none";
  std::string text;
  for (const ReportNode& c : node.children) text += (text.empty() ? "" : " ") + LeafText(c);
  return text;
}

bool IsInline(const ReportNode& node) { return node.IsLeaf() || IsLeafList(node); }

void PrintField(const ReportNode& node, const std::string& indent, std::ostream& out);

// The items of a list, each after "- "; an object's first field on that line.
void PrintItems(const ReportNode& list, const std::string& indent, std::ostream& out) {
  for (const ReportNode& item : list.children) {
    if (IsInline(item)) {
      out << indent << "- " << (item.key.empty() ? "" : item.key + ": ") << InlineText(item) << "\n";
      continue;
    }
    if (item.type == ReportNode::Type::List || item.children.empty()) {
      out << indent << "-\n";
      PrintItems(item, indent + "  ", out);
      continue;
    }
    std::ostringstream first;
    PrintField(item.children.front(), "", first);
    out << indent << "- " << first.str();
    for (std::size_t i = 1; i < item.children.size(); ++i) PrintField(item.children[i], indent + "  ", out);
  }
}

void PrintField(const ReportNode& node, const std::string& indent, std::ostream& out) {
  if (IsInline(node)) {
    out << indent << node.key << ": " << InlineText(node) << "\n";
    return;
  }
  out << indent << node.key << ":\n";
  if (node.type == ReportNode::Type::List)
    PrintItems(node, indent + "  ", out);
  else
    for (const ReportNode& child : node.children) PrintField(child, indent + "  ", out);
}

void PrintProblemLines(const FileReport& report, const std::string& indent, std::ostream& out) {
  for (const Error& problem : report.problems) out << indent << FormatProblem(problem) << "\n";
}

void DumpNode(const ReportNode& node, const std::string& path, std::ostream& out) {
  if (IsInline(node)) {
    out << path << " = " << (node.IsLeaf() ? LeafText(node) : node.children.empty() ? "" : InlineText(node)) << "\n";
    return;
  }
  if (node.children.empty()) {
    out << path << " = " << (node.type == ReportNode::Type::List ? "[]" : "{}") << "\n";
    return;
  }
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    const ReportNode& child = node.children[i];
    const std::string childPath = node.type == ReportNode::Type::List ? path + "[" + std::to_string(i) + "]"
                                  : path.empty()                      ? child.key
                                                                      : path + "." + child.key;
    DumpNode(child, childPath, out);
  }
}

}  // namespace

void PrintSummaries(const std::vector<FileReport>& reports, std::ostream& out) {
  for (const FileReport& report : reports) {
    out << report.path << ": " << KindName(report.kind);
    if (!report.wellFormed()) {
      out << ", not well formed\n";
      PrintProblemLines(report, "  ", out);
      continue;
    }
    out << "\n";
    for (const ReportNode& field : report.summary.children) PrintField(field, "  ", out);
  }
}

void PrintProblems(const std::vector<FileReport>& reports, std::ostream& out) {
  for (const FileReport& report : reports) PrintProblemLines(report, "", out);
}

void PrintDump(const std::vector<FileReport>& reports, std::ostream& out) {
  for (const FileReport& report : reports) {
    if (reports.size() > 1) out << "== " << report.path << "\n";
    if (!report.wellFormed()) {
      PrintProblemLines(report, "", out);
      continue;
    }
    out << "kind = " << KindName(report.kind) << "\n";
    DumpNode(report.records, "", out);
  }
}

}  // namespace brix::inspect
