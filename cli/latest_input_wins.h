// Output files of conversions that run at once. Where several inputs write
// the same file, the file of the latest input in the command line is the
// one left, whichever finishes first: the same files as when the inputs are
// converted one after the other. Files are put in place one at a time, so
// that a file for a new target takes its name straight (no other name is
// ever seen for it) while no earlier input's file can land after a later
// one's; before a target is written, what a killed run left for it is
// removed.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "common/left_temporaries.h"
#include "common/output_file.h"

namespace brix::cli {

class LatestInputWins {
public:
  // Calls put (which puts input's finished file at path: 0 or an errno
  // value) unless a later input has already put its file there; then the
  // file is dropped and 0 returned.
  int Place(std::size_t input, const std::string& path, const std::function<int()>& put);

private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::size_t> placedBy_;  // target -> latest input placed
  LeftTemporaries left_;
};

// The placer of one input's conversion.
class InputFilePlacer final : public FilePlacer {
public:
  InputFilePlacer(LatestInputWins& files, std::size_t input) : files_(files), input_(input) {}
  int Place(const std::string& path, const std::function<int()>& put) override {
    return files_.Place(input_, path, put);
  }

private:
  LatestInputWins& files_;
  std::size_t input_;
};

}  // namespace brix::cli
