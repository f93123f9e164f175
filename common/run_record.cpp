#include "common/run_record.h"

namespace brix {

void RunRecorder::PathList::Add(std::string_view path) {
  std::string text(path);
  if (seen.insert(text).second) order.push_back(std::move(text));
}

void RunRecorder::NoteInput(std::string_view path) {
  std::lock_guard<std::mutex> lock(mutex_);
  inputs_.Add(path);
}

void RunRecorder::NoteSceneRead(std::string_view path) {
  std::lock_guard<std::mutex> lock(mutex_);
  inputs_.Add(path);
  scenes_.Add(path);
}

void RunRecorder::NoteOutput(std::string_view path) {
  std::lock_guard<std::mutex> lock(mutex_);
  outputs_.Add(path);
}

std::vector<std::string> RunRecorder::inputs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return inputs_.order;
}

std::vector<std::string> RunRecorder::scenesRead() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return scenes_.order;
}

std::vector<std::string> RunRecorder::outputs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outputs_.order;
}

}  // namespace brix
