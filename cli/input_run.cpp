#include "cli/input_run.h"

namespace brix::cli {

std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(log.substr(start));
      break;
    }
    std::size_t cut = end > start && log[end - 1] == '\r' ? end - 1 : end;
    lines.push_back(log.substr(start, cut - start));
    start = end + 1;
  }
  return lines;
}

const char* RunKindName(const ConversionRequest& request) {
  if (request.muscleMode) return "muscle";
  if (request.genFurn) return "furniture";
  if (request.genBldg) return "building";
  return "general";
}

}  // namespace brix::cli
