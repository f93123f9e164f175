// Names taken from a scene become parts of file names and tokens of text
// files. A name that could steer a path or break a line is refused.
#pragma once

#include <string_view>

#include "common/run_context.h"

namespace brix {

// True when name is safe (see IsSafeName). Otherwise shows a message box
// naming it and returns false; the caller leaves the mesh out of every file
// of the run and makes the run's status negative.
bool AcceptSceneName(const RunContext& run, std::string_view name, std::string_view what = "mesh");

// For a text that a file only quotes and that never becomes a path (a
// texture map's file name): refused, with the same message box, only when it
// holds a control character that would break its line.
bool AcceptSceneText(const RunContext& run, std::string_view text, std::string_view what);

// A mesh whose SRF file has the name of an earlier mesh's: the file is
// written all the same and replaces the earlier one, and the log says so,
// "Mesh 'NAME' is named like an earlier mesh: its file replaces the earlier
// one\r\n". For a building's object, whose file is named by the part of
// its mesh's name after the "_": "Object mesh 'MESH' names the object
// 'OBJECT' like an earlier one: its file replaces the earlier one\r\n".
void LogReplacedFile(const RunContext& run, std::string_view meshName);
void LogReplacedObjectFile(const RunContext& run, std::string_view meshName, std::string_view objectName);

}  // namespace brix
