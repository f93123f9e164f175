#include "common/run_record.h"

namespace brix {
namespace {

thread_local RunRecorder* currentRecorder = nullptr;

}  // namespace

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

RunRecorder* CurrentRunRecorder() { return currentRecorder; }

ScopedRunRecorder::ScopedRunRecorder(RunRecorder* recorder) : previous_(currentRecorder) {
  currentRecorder = recorder;
}
ScopedRunRecorder::~ScopedRunRecorder() { currentRecorder = previous_; }

void RecordInput(std::string_view path) {
  if (currentRecorder) currentRecorder->NoteInput(path);
}

void RecordSceneRead(std::string_view path) {
  if (currentRecorder) currentRecorder->NoteSceneRead(path);
}

void RecordOutput(std::string_view path) {
  if (currentRecorder) currentRecorder->NoteOutput(path);
}

bool IsDryRun() { return currentRecorder && currentRecorder->dryRun(); }

}  // namespace brix
