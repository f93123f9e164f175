#include "cli/latest_input_wins.h"

#include <filesystem>

namespace brix::cli {

int LatestInputWins::Place(std::size_t input, const std::string& path, const std::function<int()>& put) {
  // Every input writes into the same output directory: the names differ
  // only where the runs join their parts.
  const std::string target = std::filesystem::path(path).lexically_normal().string();
  std::lock_guard<std::mutex> lock(mutex_);
  auto placed = placedBy_.find(target);
  if (placed != placedBy_.end() && placed->second > input) return 0;
  left_.RemoveFor(path);
  if (const int error = put(); error != 0) return error;
  placedBy_[target] = input;
  return 0;
}

}  // namespace brix::cli
