#include <algorithm>
#include <sstream>

#include "common/display_text.h"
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
  if (node.type == ReportNode::Type::List) PrintItems(node, indent + "  ", out);
  else
    for (const ReportNode& child : node.children) PrintField(child, indent + "  ", out);
}

void PrintProblemLines(const FileReport& report, const std::string& indent, std::ostream& out) {
  for (const Error& problem : report.problems) out << indent << FormatProblem(problem) << "\n";
}

// The --dump form of a stream of records. A list is held back while all its
// children are leaves (a point, a polygon: a few values), to be printed on
// one line when it closes; a child that is no leaf releases what was held,
// one value a line. Objects and lists of objects are never held, so what is
// kept at once is one path per level and a few values.
class DumpSink final : public ReportSink {
public:
  explicit DumpSink(std::ostream& out) : out_(out) {
    frames_.push_back(Frame{ReportNode::Type::Object, "", 0, true, {}});
  }

  void Open(ReportNode::Type type, std::string_view key) override {
    Release();
    std::string path = ChildPath(key);
    frames_.push_back(Frame{type, std::move(path), 0, true, {}});
  }

  void Leaf(const ReportNode& leaf) override {
    Frame& frame = frames_.back();
    if (frame.type == ReportNode::Type::List && frame.holding) {
      frame.held.push_back(LeafText(leaf));
      ++frame.children;
      return;
    }
    const std::string path = ChildPath(leaf.key);
    out_ << path << " = " << LeafText(leaf) << "\n";
  }

  void Close() override {
    const Frame& frame = frames_.back();
    if (frame.type == ReportNode::Type::List && frame.holding) {
      out_ << frame.path << " = ";
      for (std::size_t i = 0; i < frame.held.size(); ++i) out_ << (i ? " " : "") << frame.held[i];
      out_ << "\n";
    } else if (frame.children == 0) {
      out_ << frame.path << " = {}\n";
    }
    frames_.pop_back();
  }

private:
  struct Frame {
    ReportNode::Type type;
    std::string path;
    std::size_t children = 0;
    bool holding = true;  // a list all of whose children so far are leaves
    std::vector<std::string> held;
  };

  // The path of the next child of the open object or list.
  std::string ChildPath(std::string_view key) {
    Frame& frame = frames_.back();
    if (frame.type == ReportNode::Type::List) return frame.path + "[" + std::to_string(frame.children++) + "]";
    ++frame.children;
    return frame.path.empty() ? std::string(key) : frame.path + "." + std::string(key);
  }

  void Release() {
    Frame& frame = frames_.back();
    if (frame.type != ReportNode::Type::List || !frame.holding) return;
    frame.holding = false;
    for (std::size_t i = 0; i < frame.held.size(); ++i)
      out_ << frame.path << "[" << i << "] = " << frame.held[i] << "\n";
    frame.held.clear();
  }

  std::ostream& out_;
  std::vector<Frame> frames_;
};

}  // namespace

void PrintSummary(const FileReport& report, std::ostream& out) {
  out << DisplayText(report.path) << ": " << EngineKindName(report.kind);
  if (!report.wellFormed()) {
    out << ", not well formed\n";
    PrintProblemLines(report, "  ", out);
    return;
  }
  out << "\n";
  for (const ReportNode& field : report.summary.children) PrintField(field, "  ", out);
}

void PrintSummaries(const std::vector<FileReport>& reports, std::ostream& out) {
  for (const FileReport& report : reports) PrintSummary(report, out);
}

void PrintProblems(const FileReport& report, std::ostream& out) { PrintProblemLines(report, "", out); }

void PrintProblems(const std::vector<FileReport>& reports, std::ostream& out) {
  for (const FileReport& report : reports) PrintProblems(report, out);
}

void PrintDump(const FileReport& report, bool headed, std::ostream& out) {
  if (headed) out << "== " << DisplayText(report.path) << "\n";
  if (!report.wellFormed()) {
    PrintProblemLines(report, "", out);
    return;
  }
  out << "kind = " << EngineKindName(report.kind) << "\n";
  if (!report.records) {
    out << " = {}\n";
    return;
  }
  DumpSink sink(out);
  report.records(sink);
}

void PrintDump(const std::vector<FileReport>& reports, std::ostream& out) {
  for (const FileReport& report : reports) PrintDump(report, reports.size() > 1, out);
}

}  // namespace brix::inspect
