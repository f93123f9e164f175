// Output files of conversions that run at once. Where several inputs write
// the same file, the file of the latest input in the command line is the
// one left, whichever finishes first: the same files as when the inputs are
// converted one after the other.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "common/output_file.h"

namespace brix::cli {

class LatestInputWins {
public:
  // Renames tempPath over path unless a later input has already put its
  // file there; then tempPath is dropped. 0 or an errno value.
  int Place(std::size_t input, const std::string& tempPath, const std::string& path);

private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::size_t> placedBy_;  // target -> latest input placed
};

// The placer of one input's conversion.
class InputFilePlacer final : public FilePlacer {
public:
  InputFilePlacer(LatestInputWins& files, std::size_t input) : files_(files), input_(input) {}
  int Place(const std::string& tempPath, const std::string& path) override {
    return files_.Place(input_, tempPath, path);
  }

private:
  LatestInputWins& files_;
  std::size_t input_;
};

}  // namespace brix::cli
