/*
 * Keeps a private directory tree for a fuzz target and verifies what a run left in it. WriteInput
 * records the bytes of each input under its path below the root; CheckAndReset walks the whole
 * tree, compares it with those records and sorts every other entry into allowed output or failure.
 * It then clears the outputs and the inputs that are not lasting, on disk and in the records
 * alike, so that the next run starts from a matching state.
 */
#include "fuzz/sandbox.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "common/ascii.h"
#include "common/path.h"
#include "fuzz/fuzz_check.h"

namespace brix::fuzz {
namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR and LF as stored; a file that cannot be opened reads as empty.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool IsTextOutput(std::string_view path) {
  const std::string extension = brix::AsciiLowered(fs::path(path).extension().string());
  return extension == ".uni" || extension == ".furn" || extension == ".bldg";
}

Sandbox::Sandbox() {
  std::string pattern = (fs::temp_directory_path() / "brix-fuzz-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real folder name afterwards.
  if (!::mkdtemp(pattern.data())) Fail("cannot make the sandbox", pattern);
  // The closing slash counts in root_.size(), so cutting that many characters off a full path
  // leaves "in/base.3ds", without a leading slash.
  root_ = pattern + "/";
  fs::path out = root_;
  // The output folder sits below 40 nested folders, so a name needs 41 "../" steps to reach the
  // root.
  for (int i = 0; i < kDepth; ++i) out /= "d";
  out /= "out";
  fs::create_directories(out);
  fs::create_directories(fs::path(root_) / "in");
  fs::create_directories(fs::path(root_) / "keep");
  outputDir_ = out.string() + "/";
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string Sandbox::WriteInput(const std::string& relative, std::string_view bytes, bool lasting) {
  fs::path path = fs::path(root_) / (lasting ? "keep" : "in") / relative;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes the buffer, so a write error that shows up only then is still caught by the
  // test below.
  out.close();
  if (!out) Fail("cannot write a fuzz input", path.string());
  // CheckAndReset looks this key up by exact text, so relative must not contain "." or ".." parts.
  // Writing the same path again replaces the record.
  inputs_[path.string().substr(root_.size())] = {std::string(bytes), lasting};
  return path.string();
}

void Sandbox::CheckAndReset() {
  // Folders that belong to the tree: the chain down to the output
  // directory, in/ and the folders of the inputs.
  std::set<std::string> folders = {"in", "keep"};
  fs::path chain;
  for (int i = 0; i < kDepth; ++i) folders.insert((chain /= "d").string());
  const std::string outFolder = (chain / "out").string();
  folders.insert(outFolder);
  // For "in/sub/pose.3DS" this adds "in/sub" and then "in"; the parent of "in" is empty and ends
  // the loop.
  for (const auto& [relative, input] : inputs_)
    for (fs::path p = fs::path(relative).parent_path(); !p.empty(); p = p.parent_path()) folders.insert(p.string());

  std::size_t inputsSeen = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root_, error), end; it != end; it.increment(error)) {
    if (error) Fail("cannot walk the sandbox", error.message());
    const fs::path& path = it->path();
    const std::string relative = path.string().substr(root_.size());
    // Does not follow links, so a symbolic link counts neither as a folder nor as a regular file
    // and fails below.
    const fs::file_status status = it->symlink_status();
    if (fs::is_directory(status)) {
      // Folders inside the output directory are not in the set either, so making one fails too.
      if (!folders.count(relative)) Fail("a folder was made outside the output directory", path.string());
      continue;
    }
    if (auto input = inputs_.find(relative); input != inputs_.end()) {
      if (!fs::is_regular_file(status) || ReadAll(path) != input->second.bytes)
        Fail("an input file was changed", relative);
      ++inputsSeen;
      continue;
    }
    if (path.parent_path().string() != (fs::path(root_) / outFolder).string())
      Fail("a file was written outside the output directory", path.string());
    if (!fs::is_regular_file(status)) Fail("an output is no plain file", path.string());
    const std::string name = path.filename().string();
    if (name.size() > 4 && name.front() == '.' && name.ends_with(".tmp"))
      Fail("a temporary output file was left behind", path.string());
    if (!IsSafeName(name)) Fail("an output file name holds a control character", path.string());
    if (IsTextOutput(path.string())) CheckTextLines(path.string(), ReadAll(path));
  }
  // The walk cannot meet a deleted input, so only the count reveals it.
  if (inputsSeen != inputs_.size()) Fail("an input file was removed");

  fs::remove_all(fs::path(root_) / "in", error);
  fs::create_directories(fs::path(root_) / "in");
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(root_) / outFolder)) fs::remove(entry.path());
  // The records must go along with the files, or the next call would report these inputs as
  // removed.
  std::erase_if(inputs_, [](const auto& entry) { return !entry.second.lasting; });
}

void CheckTextLines(std::string_view path, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      std::string_view rest = text.substr(i);
      if (rest.starts_with("\r\n")) {
        ++i;
        continue;
      }
      // In "a\r\r\nb" the first CR is at 1; adding 2 here and 1 in the loop header moves on to the
      // "b" at 4. Three CRs before an LF match neither form and fail.
      if (rest.starts_with("\r\r\n")) {
        i += 2;
        continue;
      }
      Fail("a text output holds a CR that ends no line", path);
    }
    // An LF that belongs to a line end was skipped together with its CR, so one seen here stands
    // alone.
    if (c == '\n') Fail("a text output holds an LF without CR", path);
    if ((c < 0x20 && c != '\t') || c == 0x7f) Fail("a text output holds a control character", path);
  }
}

}  // namespace brix::fuzz
