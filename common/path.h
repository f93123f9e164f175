// Path text helpers. Both "/" and "\" count as separators when splitting.
#pragma once

#include <string>
#include <string_view>

namespace brix {

inline constexpr char kPathSeparator = '/';

struct PathParts {
  std::string drive;      // "C:" on Windows; always empty elsewhere
  std::string directory;  // up to and including the last separator
  std::string name;       // file name without extension
  std::string extension;  // from the last "." of the file name, with the dot
};

PathParts SplitPath(std::string_view path);

// The file name of a path without directory and extension ("chair" for
// "/models/chair.3ds"); empty when the path ends in a separator.
std::string BaseName(std::string_view path);

// Drive and directory of a path, with its final separator; empty for a bare
// file name.
std::string DirectoryOf(std::string_view path);

bool IsSeparator(char c);
bool EndsWithSeparator(std::string_view path);

// dir + name with exactly the separator between them that is missing.
std::string JoinPath(std::string_view directory, std::string_view name);

// An output directory as the runs expect it: a final separator added when
// missing; an empty text stays empty (the current directory).
std::string WithFinalSeparator(std::string_view directory);

// A name taken from a scene is safe to use as part of a file name and as a
// token of a text file: not empty, not "." or "..", no path separator and no
// control character.
bool IsSafeName(std::string_view name);

// A name the user gives for every file of a run (a name prefix, a soul
// class) is safe when it is empty (none) or a safe name. Both front ends
// refuse any other before a run starts.
bool IsSafeGivenName(std::string_view name);

// True when text holds a control character (a byte below 0x20, or 0x7F).
bool HoldsControlCharacter(std::string_view text);

// True when a file named name (no folder) cannot be made on Windows: it
// holds a character Windows forbids in names (< > : " | ? * or a control
// character), or the part before its first "." is a device name (CON,
// PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with the superscripts 1 to 3
// too), in any letter case ("nul.SRF" names the device).
bool WindowsForbidsName(std::string_view name);

// True for a character Windows forbids in a file name.
bool IsWindowsForbiddenCharacter(char c);

// True when name's part before its first "." is a Windows device name.
bool HasWindowsDeviceStem(std::string_view name);

}  // namespace brix
