#include "export/json_text.h"

#include <nlohmann/json.hpp>

namespace brix {

void JsonText::Indent(std::size_t depth) { text_.append(2 * depth, ' '); }

void JsonText::Element() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (counts_.empty()) return;
  if (counts_.back()++ > 0) text_ += ',';
  if (indented_) {
    text_ += '\n';
    Indent(counts_.size());
  }
}

JsonText& JsonText::Key(std::string_view key) {
  Element();
  Quote(key);
  text_ += indented_ ? ": " : ":";
  afterKey_ = true;
  return *this;
}

void JsonText::Open(char bracket) {
  Element();
  text_ += bracket;
  counts_.push_back(0);
}

void JsonText::Close(char bracket) {
  const std::size_t count = counts_.back();
  counts_.pop_back();
  if (indented_ && count > 0) {
    text_ += '\n';
    Indent(counts_.size());
  }
  text_ += bracket;
}

void JsonText::Integer(std::int64_t value) {
  Element();
  text_ += std::to_string(value);
}

void JsonText::Unsigned(std::uint64_t value) {
  Element();
  text_ += std::to_string(value);
}

void JsonText::Real(double value) {
  Element();
  text_ += nlohmann::json(value).dump();
}

void JsonText::Null() {
  Element();
  text_ += "null";
}

void JsonText::String(std::string_view text) {
  Element();
  Quote(text);
}

void JsonText::Quote(std::string_view text) { text_ += nlohmann::json(std::string(text)).dump(); }

}  // namespace brix
