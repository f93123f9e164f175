// The --depfile of brix-convert: a dependency file in Makefile syntax, as
// Ninja, GNU Make and CMake's DEPFILE read it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace brix::cli {

// A path as a word of a Makefile rule, as Ninja and Make both read it back:
// space, "#" and ":" after a backslash, "$" doubled, the backslashes just
// before a space doubled. None when Ninja or Make could not read the path
// back: a control character, one of * ? | & ' " ; < > ^ ` % =, a backslash
// just before "#", ":" or "$", or a final backslash or ":".
std::optional<std::string> DepfileWord(std::string_view path);

// One rule, "TARGETS: PREREQUISITES", one path a line, followed by an empty
// rule for each prerequisite so that Make does not fail once one is gone
// (as gcc -MP writes). A prerequisite that is also a target is left out.
// No targets gives an empty text. A path that cannot be written: Refused,
// with the path in the error's name and the reason "a path cannot be
// written in it".
Result<std::string> DepfileText(const std::vector<std::string>& targets, const std::vector<std::string>& prerequisites);

}  // namespace brix::cli
