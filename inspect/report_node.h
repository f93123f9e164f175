// A report as data: a tree of named values that each output form prints
// the same way, whatever kind of file it describes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "readers/text_point.h"
#include "scene/vector3.h"

namespace brix::inspect {

struct ReportNode {
  enum class Type { Object, List, Text, Integer, Real, Flag };

  Type type = Type::Object;
  std::string key;  // inside a list: printed by the text forms only
  std::string text;
  std::int64_t integer = 0;
  double real = 0;
  bool single = false;  // a single-precision value: shown with the digits a float needs
  bool flag = false;
  std::vector<ReportNode> children;  // of an object or a list

  bool IsLeaf() const { return type != Type::Object && type != Type::List; }
  // Adds a child and returns it.
  ReportNode& Add(ReportNode child);
};

ReportNode ObjectNode(std::string key);
ReportNode ListNode(std::string key);
ReportNode TextNode(std::string key, std::string value);
ReportNode IntegerNode(std::string key, std::int64_t value);
ReportNode RealNode(std::string key, double value, bool single = false);
ReportNode FlagNode(std::string key, bool value);
ReportNode PointNode(std::string key, const Vector3& point);    // three single-precision values
ReportNode PointNode(std::string key, const TextPoint& point);  // three values

// The shortest text that reads back as the value ("0.1", "-0", "50").
std::string RealText(double value, bool single);
// A leaf's value as the text forms show it (control characters as \xNN).
std::string LeafText(const ReportNode& leaf);

}  // namespace brix::inspect
