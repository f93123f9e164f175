// A report as a stream: the nodes of a report tree handed over one at a
// time, in order, so that a printer can write each value as it comes and no
// file's values need to be held as a tree at once.
#pragma once

#include <string_view>

#include "inspect/report_node.h"

namespace brix::inspect {

class ReportSink {
public:
  virtual ~ReportSink() = default;
  // An object or a list begins; its children follow until Close.
  virtual void Open(ReportNode::Type type, std::string_view key) = 0;
  // A leaf: Text, Integer, Real or Flag.
  virtual void Leaf(const ReportNode& leaf) = 0;
  // The latest open object or list ends.
  virtual void Close() = 0;
};

// An object or a list open for as long as it lives.
class SinkScope {
public:
  SinkScope(ReportSink& sink, ReportNode::Type type, std::string_view key) : sink_(sink) { sink_.Open(type, key); }
  ~SinkScope() { sink_.Close(); }
  SinkScope(const SinkScope&) = delete;
  SinkScope& operator=(const SinkScope&) = delete;

private:
  ReportSink& sink_;
};

// Hands node and everything below it to sink.
void Replay(const ReportNode& node, ReportSink& sink);

}  // namespace brix::inspect
