// The directory tree that one fuzz target runs its inputs in. Inputs go
// below in/ (lasting ones in keep/); the output directory lies kDepth levels below the root, deeper
// than any name a scene can hold climbs with "../", so a run that writes
// outside its output directory leaves something inside the tree, where
// CheckAndReset finds it.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace brix::fuzz {

class Sandbox {
public:
  static constexpr int kDepth = 40;

  Sandbox();   // a fresh tree under the system's temporary directory
  ~Sandbox();  // removes it
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& root() const { return root_; }
  const std::string& outputDir() const { return outputDir_; }  // ends in "/"

  // Writes an input file at a path relative to in/, making its folders, and
  // returns its full path. A lasting input stays through CheckAndReset.
  std::string WriteInput(const std::string& relative, std::string_view bytes, bool lasting = false);

  // Fails unless the tree holds the inputs unchanged, plain files directly
  // in the output directory and nothing else; no output may be a left-over
  // temporary file, and every text output (.UNI, .Furn, .Bldg) must end each
  // line in CR LF and hold no other control character than a tab. Then
  // removes the inputs and empties the output directory.
  void CheckAndReset();

private:
  std::string root_;
  std::string outputDir_;
  struct Input {
    std::string bytes;
    bool lasting = false;
  };
  std::map<std::string, Input> inputs_;  // by path relative to the root
};

// .UNI, .Furn and .Bldg files, letter case ignored.
bool IsTextOutput(std::string_view path);

// Fails unless every byte below 0x20 of a text file is a tab or part of a
// line end ("\r\n", or "\r\r\n" where a format holds "\r\n").
void CheckTextLines(std::string_view path, std::string_view text);

}  // namespace brix::fuzz
