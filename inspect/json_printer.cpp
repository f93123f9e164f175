// The JSON form, written as it is made: nlohmann-json (a well-kept library)
// writes each string and number, the layout around them is its pretty form.
#include <charconv>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/display_text.h"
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

std::string LeafJson(const ReportNode& node) {
  switch (node.type) {
    case ReportNode::Type::Text: return JsonString(node.text);
    case ReportNode::Type::Integer: return std::to_string(node.integer);
    case ReportNode::Type::Real: return json(node.single ? ShortestDouble(node.real) : node.real).dump();
    case ReportNode::Type::Flag: return node.flag ? "true" : "false";
    default: return "null";
  }
}

}  // namespace

// Writes the values it is handed as nlohmann-json's dump(2) lays them out:
// each member or element on a line of its own, indented by its depth, an
// empty object or array as {} or [].
class JsonSink final : public ReportSink {
public:
  explicit JsonSink(std::ostream& out) : out_(out) {}

  void Open(ReportNode::Type type, std::string_view key) override {
    Begin(key);
    out_ << (type == ReportNode::Type::List ? '[' : '{');
    frames_.push_back({type});
  }
  void Leaf(const ReportNode& leaf) override {
    Begin(leaf.key);
    out_ << LeafJson(leaf);
  }
  void Close() override {
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (frame.members > 0) {
      out_ << '\n';
      Indent();
    }
    out_ << (frame.type == ReportNode::Type::List ? ']' : '}');
  }

  // Closes the document's outermost value and ends its line.
  void Finish() {
    Close();
    out_ << '\n';
  }

  void Text(std::string_view key, std::string_view text) {
    Begin(key);
    out_ << JsonString(text);
  }
  void Integer(std::string_view key, std::uint64_t value) {
    Begin(key);
    out_ << value;
  }
  void Flag(std::string_view key, bool value) {
    Begin(key);
    out_ << (value ? "true" : "false");
  }

private:
  struct Frame {
    ReportNode::Type type;
    std::size_t members = 0;
  };

  // Opens the next member or element: its line, and an object member's key.
  void Begin(std::string_view key) {
    if (frames_.empty()) return;
    Frame& frame = frames_.back();
    out_ << (frame.members++ == 0 ? "\n" : ",\n");
    Indent();
    if (frame.type != ReportNode::Type::List) out_ << JsonString(JsonKey(key)) << ": ";
  }
  void Indent() {
    for (std::size_t i = 0; i < frames_.size(); ++i) out_ << "  ";
  }

  std::ostream& out_;
  std::vector<Frame> frames_;
};

namespace {

void ProblemJson(JsonSink& sink, const Error& problem) {
  SinkScope p(sink, ReportNode::Type::Object, "");
  if (problem.place == ErrorPlace::Offset) sink.Integer("offset", problem.position);
  if (problem.place == ErrorPlace::Line) sink.Integer("line", problem.position);
  sink.Text("what", problem.reason);
}

}  // namespace

std::string JsonKey(std::string_view label) {
  // The one label whose words do not make a key by themselves.
  if (label == "corner UVs outside 0..1") return "cornerUvsOutsideZeroToOne";
  std::string key;
  bool wordStart = false;
  for (char c : label) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'), digit = c >= '0' && c <= '9';
    if (!letter && !digit) {
      wordStart = !key.empty();
      continue;
    }
    key += wordStart && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    wordStart = false;
  }
  return key;
}

std::string JsonString(std::string_view text) {
  // Names from a scene are bytes of the system's code page: what is not
  // UTF-8 is escaped as "\xHH" rather than refused.
  const std::string quoted = json(Utf8Escaped(text)).dump();
  static const char hex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(quoted.size());
  for (std::size_t i = 0; i < quoted.size();) {
    std::uint32_t codePoint = 0;
    std::size_t length = Utf8SequenceAt(quoted, i, codePoint);
    if (length == 0) length = 1;  // never: the dump is UTF-8
    if (codePoint == 0x7F || IsHiddenFormatting(codePoint)) {
      escaped += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) escaped += hex[(codePoint >> shift) & 15];
    } else {
      escaped.append(quoted, i, length);
    }
    i += length;
  }
  return escaped;
}

JsonPrinter::JsonPrinter(std::ostream& out, JsonContent content)
    : sink_(std::make_unique<JsonSink>(out)), content_(content) {
  sink_->Open(ReportNode::Type::Object, "");
  sink_->Integer("formatVersion", kJsonFormatVersion);
  sink_->Open(ReportNode::Type::List, "files");
}

JsonPrinter::~JsonPrinter() = default;

void JsonPrinter::File(const FileReport& report) {
  JsonSink& sink = *sink_;
  SinkScope file(sink, ReportNode::Type::Object, "");
  sink.Text("file", report.path);
  sink.Text("kind", EngineKindName(report.kind));
  sink.Flag("wellFormed", report.wellFormed());
  {
    SinkScope problems(sink, ReportNode::Type::List, "problems");
    for (const Error& problem : report.problems) ProblemJson(sink, problem);
  }
  if (!report.wellFormed() || content_ == JsonContent::Problems) return;
  if (content_ == JsonContent::Summary) {
    SinkScope summary(sink, ReportNode::Type::Object, "summary");
    for (const ReportNode& field : report.summary.children) Replay(field, sink);
    return;
  }
  SinkScope records(sink, ReportNode::Type::Object, "records");
  if (report.records) report.records(sink);
}

void JsonPrinter::Finish() {
  sink_->Close();  // the files
  sink_->Finish();
}

std::string JsonReport(const std::vector<FileReport>& reports, JsonContent content) {
  // One document in memory, for the forms' tests and fuzz targets.
  std::ostringstream out;
  JsonPrinter printer(out, content);
  for (const FileReport& report : reports) printer.File(report);
  printer.Finish();
  return out.str();
}

}  // namespace brix::inspect
