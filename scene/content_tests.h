// The tests that know a scene format by a file's first bytes, which the
// table of scene formats (scene/scene_formats.cpp) binds to its rows. Each
// gives the form of its row that the bytes show, or Unknown.
#pragma once

#include <string_view>

#include "scene/scene_format.h"

namespace brix {

// A 3DS top chunk id: a scene, a project or a material library.
SceneFormat ThreeDsSignature(std::string_view bytes);

// The GLB magic "glTF": a binary glTF.
SceneFormat GlbSignature(std::string_view bytes);

// JSON text, a "{" first after blanks (and a UTF-8 byte order mark): glTF.
SceneFormat GltfJsonSyntax(std::string_view bytes);

// Text (UTF-8, or UTF-16 with its byte order mark) whose first statement,
// within the first 4 KiB, is an OBJ statement.
SceneFormat ObjStatements(std::string_view bytes);

// "Kaydara FBX Binary", or text whose first 4 KiB hold
// "FBXHeaderExtension:" or start with an FBX comment ("; FBX").
SceneFormat FbxSignature(std::string_view bytes);

// An XML document (UTF-8, or UTF-16 with its byte order mark) whose first
// 4 KiB hold "<COLLADA".
SceneFormat ColladaSignature(std::string_view bytes);

}  // namespace brix
