/*
 * Builds the nodes of a report tree, turns leaf values into text and feeds a finished tree to a
 * sink. The builders set the type, the key and the one value field that type uses, and LeafText
 * later picks the field by that type, so the two must agree. Replay walks a tree depth first and
 * makes the same Open, Leaf and Close calls as code that streams values directly, so a sink need
 * not know which of the two it is fed by.
 */
#include "inspect/report_node.h"

#include <charconv>

#include "common/display_text.h"
#include "inspect/report_sink.h"
#include "readers/read_problem.h"

namespace brix::inspect {

// The returned reference points into the children vector, so it holds only until the next Add to
// this same node, which may reallocate.
ReportNode& ReportNode::Add(ReportNode child) {
  children.push_back(std::move(child));
  return children.back();
}

// Sets no type, as a new ReportNode is already an Object.
ReportNode ObjectNode(std::string key) {
  ReportNode node;
  node.key = std::move(key);
  return node;
}

ReportNode ListNode(std::string key) {
  ReportNode node;
  node.type = ReportNode::Type::List;
  node.key = std::move(key);
  return node;
}

ReportNode TextNode(std::string key, std::string value) {
  ReportNode node;
  node.type = ReportNode::Type::Text;
  node.key = std::move(key);
  node.text = std::move(value);
  return node;
}

ReportNode IntegerNode(std::string key, std::int64_t value) {
  ReportNode node;
  node.type = ReportNode::Type::Integer;
  node.key = std::move(key);
  node.integer = value;
  return node;
}

ReportNode RealNode(std::string key, double value, bool single) {
  ReportNode node;
  node.type = ReportNode::Type::Real;
  node.key = std::move(key);
  node.real = value;
  node.single = single;
  return node;
}

ReportNode FlagNode(std::string key, bool value) {
  ReportNode node;
  node.type = ReportNode::Type::Flag;
  node.key = std::move(key);
  node.flag = value;
  return node;
}

ReportNode PointNode(std::string key, const Vector3& point) {
  ReportNode node = ListNode(std::move(key));
  for (float v : {point.x, point.y, point.z}) node.Add(RealNode("", v, true));
  return node;
}

ReportNode PointNode(std::string key, const TextPoint& point) {
  ReportNode node = ListNode(std::move(key));
  for (double v : {point.x, point.y, point.z}) node.Add(RealNode("", v));
  return node;
}

// to_chars without a precision gives the shortest text that reads back exactly. Its longest result
// for a double is 24 characters, so the buffer cannot run out and the error code is not checked.
std::string RealText(double value, bool single) {
  char buffer[64];
  const auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                             : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string LeafText(const ReportNode& leaf) {
  switch (leaf.type) {
    case ReportNode::Type::Text: return DisplayText(leaf.text);
    case ReportNode::Type::Integer: return std::to_string(leaf.integer);
    case ReportNode::Type::Real: return RealText(leaf.real, leaf.single);
    case ReportNode::Type::Flag: return leaf.flag ? "yes" : "no";
    default: return "";
  }
}

// Recurses once per level, so the depth of the tree sets the stack used. The scope's destructor
// sends Close after the last child.
void Replay(const ReportNode& node, ReportSink& sink) {
  if (node.IsLeaf()) {
    sink.Leaf(node);
    return;
  }
  SinkScope scope(sink, node.type, node.key);
  for (const ReportNode& child : node.children) Replay(child, sink);
}

}  // namespace brix::inspect
