#include "scene/assimp/assimp_decode.h"

#include <assimp/Importer.hpp>
#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/config.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/number_format.h"
#include "scene/assimp/assimp_frame.h"
#include "scene/local_files.h"

namespace brix {
namespace {

std::string Num(std::size_t n) { return FormatCount(n); }

// Serves no file at all: assimp reads the scene from memory, and any other
// file it would open (an external reference of the scene) is missing. So
// assimp never opens a file Brix would refuse, and texture files are never
// read.
class NoFilesIO final : public Assimp::IOSystem {
public:
  bool Exists(const char*) const override { return false; }
  char getOsSeparator() const override { return '/'; }
  Assimp::IOStream* Open(const char*, const char*) override { return nullptr; }
  void Close(Assimp::IOStream* stream) override { delete stream; }
};

// assimp's message for the log: one line, no control characters, bounded.
std::string AssimpReason(const char* text) {
  std::string reason = text ? text : "";
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) reason.pop_back();
  for (char& c : reason)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  if (reason.size() > 200) reason = reason.substr(0, 200) + "...";
  return reason.empty() ? std::string("assimp cannot read it") : "assimp cannot read it: " + reason;
}

std::string NameOf(const aiString& name) { return std::string(name.data, name.length); }

// assimp's own names for what a file leaves unnamed.
bool IsGeneratedName(std::string_view name) {
  return name.rfind("$ColladaAutoName$", 0) == 0 || name == AI_DEFAULT_MATERIAL_NAME;
}

// An FBX helper node holding one part of a transform (pivot, offset) of
// the node below it.
bool IsHelperNode(std::string_view name) { return name.find("$AssimpFbx$") != std::string_view::npos; }

Matrix4 MatrixOf(const aiMatrix4x4& m) {
  return {{{m.a1, m.a2, m.a3, m.a4}, {m.b1, m.b2, m.b3, m.b4}, {m.c1, m.c2, m.c3, m.c4}, {m.d1, m.d2, m.d3, m.d4}}};
}

// A texture's name as the texture map: a name below the scene's folder as
// it stands, any other only its file name; an embedded texture ("*N") by
// the file name it was embedded from.
std::string TextureMapName(const aiScene& scene, const aiString& path) {
  std::string name = NameOf(path);
  if (!name.empty() && name.front() == '*') {
    const char* digits = name.c_str() + 1;
    char* end = nullptr;
    const unsigned long index = std::strtoul(digits, &end, 10);
    name = end != digits && *end == '\0' && index < scene.mNumTextures && scene.mTextures[index]
               ? NameOf(scene.mTextures[index]->mFilename)
               : std::string();
  }
  if (IsLocalFileName(name)) return name;
  const std::size_t cut = name.find_last_of("/\\:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

void DecodeMaterials(const aiScene& scene, DecodedScene& out) {
  for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
    const aiMaterial* m = scene.mMaterials[i];
    if (!m) continue;
    aiString name;
    if (m->Get(AI_MATKEY_NAME, name) != AI_SUCCESS || IsGeneratedName(NameOf(name))) continue;
    SourceMaterial material;
    material.name = NameOf(name);
    aiColor4D diffuse(0, 0, 0, 1);
    if (m->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS) {
      material.diffuse[0] = ColourComponent(diffuse.r);
      material.diffuse[1] = ColourComponent(diffuse.g);
      material.diffuse[2] = ColourComponent(diffuse.b);
    }
    aiString texture;
    if (m->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS)
      material.textureMap = TextureMapName(scene, texture);
    out.materials.push_back(std::move(material));
  }
}

std::string MaterialName(const aiScene& scene, unsigned index) {
  if (index >= scene.mNumMaterials || !scene.mMaterials[index]) return {};
  aiString name;
  if (scene.mMaterials[index]->Get(AI_MATKEY_NAME, name) != AI_SUCCESS) return {};
  const std::string text = NameOf(name);
  return IsGeneratedName(text) ? std::string() : text;
}

// Where each mesh of the decoded scene is placed.
struct Placed {
  const aiNode* node;
  Matrix4 world;  // file units, z up, without the run's unit scale
};

// What a node's meshes are checked for before any is built: each mesh
// there, with positions, and their triangles within the bound; the
// material is the first mesh's.
Outcome CheckNodeMeshes(const aiScene& scene, const aiNode& node, std::size_t& triangles, bool& anyTexCoords,
                        std::string& materialName) {
  triangles = 0;
  anyTexCoords = false;
  for (unsigned k = 0; k < node.mNumMeshes; ++k) {
    if (node.mMeshes[k] >= scene.mNumMeshes || !scene.mMeshes[node.mMeshes[k]])
      return Error::Malformed("mesh " + Num(node.mMeshes[k]) + " does not exist");
    const aiMesh& mesh = *scene.mMeshes[node.mMeshes[k]];
    if (k == 0) materialName = MaterialName(scene, mesh.mMaterialIndex);
    if (!mesh.mVertices && mesh.mNumVertices > 0) return Error::Malformed("a mesh has no positions");
    for (unsigned f = 0; f < mesh.mNumFaces; ++f)
      if (mesh.mFaces[f].mNumIndices == 3) ++triangles;
    if (triangles > kMaxMeshTriangles) return TriangleCountError(triangles);
    anyTexCoords = anyTexCoords || mesh.mTextureCoords[0] != nullptr;
  }
  return {};
}

// One node's meshes merged into one shape, in the node's space, once
// CheckNodeMeshes passed. Every index is checked against its mesh.
Outcome BuildShape(const aiScene& scene, const aiNode& node, std::size_t triangles, bool anyTexCoords,
                   ReplyShape& out) {
  // A vertex is a distinct position and texture coordinate of the node's
  // meshes (which share the node's space), by their bits, -0 taken as 0.
  struct Key {
    std::uint32_t bits[5];
    bool operator==(const Key& other) const { return std::memcmp(bits, other.bits, sizeof bits) == 0; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      std::uint64_t h = 1469598103934665603ull;
      for (std::uint32_t b : key.bits) h = (h ^ b) * 1099511628211ull;
      return std::size_t(h ^ (h >> 29));
    }
  };
  const auto bitsOf = [](float f) {
    f += 0.0f;
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
  };
  std::unordered_map<Key, std::uint16_t, KeyHash> numbers;
  std::vector<std::uint16_t>& corners = out.corners;
  corners.reserve(3 * triangles);
  std::vector<Vector3>& local = out.points;
  std::vector<TexCoord>& uvs = out.texCoords;
  for (unsigned k = 0; k < node.mNumMeshes; ++k) {
    const aiMesh& mesh = *scene.mMeshes[node.mMeshes[k]];
    const aiVector3D* texCoords = mesh.mTextureCoords[0];
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices != 3) continue;  // points and lines: logged at opening
      for (unsigned c = 0; c < 3; ++c) {
        const unsigned index = face.mIndices[c];
        if (index >= mesh.mNumVertices)
          return Error::Malformed("face " + Num(corners.size() / 3) + " uses vertex " + Num(index) + " of " +
                                  Num(mesh.mNumVertices));
        const aiVector3D& p = mesh.mVertices[index];
        const TexCoord uv = texCoords ? TexCoord{texCoords[index].x, texCoords[index].y} : TexCoord{};
        const Key key{{bitsOf(p.x), bitsOf(p.y), bitsOf(p.z), bitsOf(uv.u), bitsOf(uv.v)}};
        auto [at, added] = numbers.emplace(key, std::uint16_t(local.size()));
        if (added) {
          if (local.size() == kMaxMeshVertices) return VertexCountError(local.size() + 1);
          local.push_back({p.x, p.y, p.z});
          if (anyTexCoords) uvs.push_back(uv);
        }
        corners.push_back(at->second);
      }
    }
  }

  return {};
}

bool IsCameraOrLight(const aiScene& scene, const aiString& name) {
  for (unsigned i = 0; i < scene.mNumCameras; ++i)
    if (scene.mCameras[i] && scene.mCameras[i]->mName == name) return true;
  for (unsigned i = 0; i < scene.mNumLights; ++i)
    if (scene.mLights[i] && scene.mLights[i]->mName == name) return true;
  return false;
}

// Lists the nodes depth first: a node that is named or carries meshes is an
// object node under the nearest such node above it; helper nodes, cameras,
// lights and a root without meshes are none, their transforms passed on.
// rootTransform stands for the root's own (the Collada unit taken out).
void DecodeNodes(const aiScene& scene, const Matrix4& frame, const Matrix4& rootTransform, DecodedScene& out,
                 std::vector<Placed>& placed) {
  struct Visit {
    const aiNode* node;
    Matrix4 parentWorld;
    std::size_t parentNode;
  };
  std::vector<Visit> stack{{scene.mRootNode, frame, NodeLink::kNoIndex}};
  while (!stack.empty()) {
    const Visit visit = stack.back();
    stack.pop_back();
    const aiNode& node = *visit.node;
    const Matrix4 world =
        Multiply(visit.parentWorld, visit.node == scene.mRootNode ? rootTransform : MatrixOf(node.mTransformation));
    std::string name = NameOf(node.mName);
    if (IsGeneratedName(name)) name.clear();
    const bool meshes = node.mNumMeshes > 0;
    if (name.empty() && meshes && node.mMeshes[0] < scene.mNumMeshes && scene.mMeshes[node.mMeshes[0]])
      name = NameOf(scene.mMeshes[node.mMeshes[0]]->mName);
    const bool root = visit.node == scene.mRootNode;
    const bool listed =
        meshes || (!root && !name.empty() && !IsHelperNode(name) && !IsCameraOrLight(scene, node.mName));
    if (listed) {
      out.nodes.push_back({name, {}});
      out.nodeLinks.push_back({meshes ? out.meshes.size() : NodeLink::kNoIndex, visit.parentNode});
    }
    if (meshes) {
      for (unsigned k = 0; k < node.mNumMeshes; ++k) {
        const aiMesh* mesh = node.mMeshes[k] < scene.mNumMeshes ? scene.mMeshes[node.mMeshes[k]] : nullptr;
        if (mesh && (mesh->mPrimitiveTypes & (aiPrimitiveType_POINT | aiPrimitiveType_LINE))) {
          out.notes.push_back({SceneNote::Kind::PointsAndLinesLeftOut, name, {}, 0});
          break;
        }
      }
      DecodedMesh decoded;
      decoded.mesh.name = name;
      out.meshes.push_back(std::move(decoded));
      placed.push_back({&node, ToZUp(world)});
    }
    const std::size_t childParent = listed ? out.nodes.size() - 1 : visit.parentNode;
    for (unsigned c = node.mNumChildren; c-- > 0;)
      if (node.mChildren[c]) stack.push_back({node.mChildren[c], world, childParent});
  }
  for (std::size_t i = 0; i < out.nodes.size(); ++i)
    if (out.nodeLinks[i].parent != NodeLink::kNoIndex)
      out.nodes[i].parentName = out.nodes[out.nodeLinks[i].parent].name;
}

Outcome Import(std::string_view bytes, SceneFormat format, Assimp::Importer& importer, const aiScene*& scene) {
  if (bytes.empty()) return Error::Malformed("it is empty");
  importer.SetIOHandler(new NoFilesIO);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_ANIMATIONS, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_TEXTURES, false);
  importer.SetPropertyBool(AI_CONFIG_FBX_CONVERT_TO_M, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_COLLADA_USE_COLLADA_NAMES, true);
  // No stand-in geometry: a scene without meshes would be given one of its
  // nodes drawn as bones. (The stand-in materials of meshes without one,
  // "DefaultMaterial", count as none: IsGeneratedName.)
  importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
  const char* hint = format == SceneFormat::Collada ? "dae" : "fbx";
  scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(),
                                      aiProcess_Triangulate | aiProcess_ValidateDataStructure, hint);
  if (!scene) {
    // assimp catches its own allocations' failure and says so.
    const char* reason = importer.GetErrorString();
    if (reason && std::strcmp(reason, "std::bad_alloc") == 0) return Error::OutOfMemory();
    if (reason && std::strcmp(reason, "FBX: The UnitScaleFactor must be non-zero") == 0)
      return Error::Malformed(UnusableUnitReason("UnitScaleFactor", 0));
    return Error::Malformed(AssimpReason(reason));
  }
  if (!scene->mRootNode) return Error::Malformed("it holds no scene");
  return {};
}

// The shape of each node's meshes, once for the same meshes, with why it
// cannot be used; and where each node places its shape.
void DecodeShapes(const aiScene& scene, const std::vector<Placed>& placed, SceneReply& reply) {
  std::map<std::vector<unsigned>, std::size_t> shapeOf;
  for (const Placed& p : placed) {
    const aiNode& node = *p.node;
    const std::vector<unsigned> meshes(node.mMeshes, node.mMeshes + node.mNumMeshes);
    auto [at, added] = shapeOf.emplace(meshes, reply.shapes.size());
    reply.placements.push_back({at->second, p.world});
    if (!added) continue;
    ReplyShape& shape = reply.shapes.emplace_back();
    std::size_t triangles = 0;
    bool anyTexCoords = false;
    try {
      shape.usable = CheckNodeMeshes(scene, node, triangles, anyTexCoords, shape.materialName);
      shape.failedBeforeNames = !shape.usable;
      if (shape.usable) shape.usable = BuildShape(scene, node, triangles, anyTexCoords, shape);
    } catch (const std::bad_alloc&) {
      shape.usable = Error::OutOfMemory();
    }
    if (!shape.usable) {
      shape.points = {};
      shape.texCoords = {};
      shape.corners = {};
    }
  }
}

}  // namespace

SceneReply DecodeAssimpScene(std::string_view bytes, SceneFormat format) {
  SceneReply reply;
  try {
    Assimp::Importer importer;
    const aiScene* scene = nullptr;
    reply.read = Import(bytes, format, importer, scene);
    Matrix4 frame = kIdentity4;
    if (reply.read) reply.read = SceneFrame(scene->mMetaData, frame);
    Matrix4 root = reply.read ? MatrixOf(scene->mRootNode->mTransformation) : kIdentity4;
    if (reply.read)
      reply.read = format == SceneFormat::Collada ? TakeColladaUnit(root, reply.unit)
                                                  : FbxUnit(scene->mMetaData, reply.unit);
    if (reply.read) {
      std::vector<Placed> placed;
      DecodeMaterials(*scene, reply.scene);
      DecodeNodes(*scene, frame, root, reply.scene, placed);
      DecodeShapes(*scene, placed, reply);
    }
  } catch (const std::bad_alloc&) {
    reply.read = Error::OutOfMemory();
  } catch (const std::exception& e) {
    reply.read = Error::Malformed(AssimpReason(e.what()));
  }
  if (!reply.read) {
    reply.unit = 1;
    reply.scene = DecodedScene{};
    reply.shapes.clear();
    reply.placements.clear();
  }
  return reply;
}

}  // namespace brix
