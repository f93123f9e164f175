#include "cli/latest_input_wins.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace brix::cli {

int LatestInputWins::Place(std::size_t input, const std::string& tempPath, const std::string& path) {
  // Every input writes into the same output directory: the names differ
  // only where the runs join their parts.
  const std::string target = std::filesystem::path(path).lexically_normal().string();
  std::lock_guard<std::mutex> lock(mutex_);
  auto placed = placedBy_.find(target);
  if (placed != placedBy_.end() && placed->second > input) {
    std::remove(tempPath.c_str());
    return 0;
  }
  if (std::rename(tempPath.c_str(), path.c_str()) != 0) return errno;
  placedBy_[target] = input;
  return 0;
}

}  // namespace brix::cli
