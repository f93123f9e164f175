// A JSON document written as text while it is made, laid out as
// nlohmann-json's dump lays out the same document (compact, or indented by
// two blanks a level), so that no tree of it is ever held: the caller gives
// each object's members in the order of their keys' bytes, as dump sorts
// them. Numbers and strings are formatted by nlohmann-json itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brix {

class JsonText {
public:
  enum class Layout { Compact, Indented };
  explicit JsonText(Layout layout) : indented_(layout == Layout::Indented) {}

  // An object's member: its key, then its value (a call below).
  JsonText& Key(std::string_view key);

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  void Integer(std::int64_t value);
  void Unsigned(std::uint64_t value);
  void Real(double value);
  void Null();
  // text must be valid UTF-8 (Utf8Escaped).
  void String(std::string_view text);

  // The text so far; whole once every object and array is closed.
  const std::string& text() const { return text_; }
  std::string Take() { return std::move(text_); }

private:
  void Element();  // what goes before a value: a comma, a line break, an indent
  void Open(char bracket);
  void Close(char bracket);
  void Indent(std::size_t depth);
  void Quote(std::string_view text);

  bool indented_;
  bool afterKey_ = false;
  std::vector<std::size_t> counts_;  // the elements of each open object or array
  std::string text_;
};

}  // namespace brix
