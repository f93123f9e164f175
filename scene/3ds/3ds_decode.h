// Decoding one mesh or one material of a 3DS scene from the chunks its
// index found (scene/3ds/3ds_index.h).
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "scene/3ds/3ds_index.h"
#include "scene/scene.h"

namespace brix {

// Checks a triangle mesh chunk and decodes its first point array, face array
// (with the name of its first material group) and texture vertices. Every
// count is checked against its chunk and every face index against the point
// count before anything is decoded; the mesh matrix is not read. A
// malformed chunk gives an error naming the mesh (MeshError of path). The
// mesh's name is not set.
Outcome DecodeThreeDsMesh(const std::string& path, std::string_view bytes, const MeshEntry& entry, SourceMesh& mesh);

// Decodes a material entry: its name, the diffuse colour of its first 0xA020
// and the map name of its first 0xA200. Every chunk it reads is checked;
// one that is short or malformed fails the material.
bool DecodeThreeDsMaterial(std::string_view bytes, const MaterialEntry& entry, SourceMaterial& material);

}  // namespace brix
