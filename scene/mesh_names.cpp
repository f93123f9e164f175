#include "scene/mesh_names.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "common/ascii.h"
#include "common/number_format.h"
#include "common/path.h"

namespace brix {
namespace {

bool IsMarker(std::string_view name) { return !name.empty() && name.front() == '_'; }

// The name with every byte that cannot be in a file name, on any system
// (Windows forbids < > : " | ? * too), made "_", and a Windows device name
// ("CON", "nul.1") given a "_" after its stem, so that a scene gives the
// same files everywhere.
std::string FileSafe(std::string_view name) {
  if (name == ".") return "_";
  if (name == "..") return "__";
  std::string safe(name);
  for (char& c : safe) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u == 0x7f || IsWindowsForbiddenCharacter(c)) c = '_';
  }
  if (HasWindowsDeviceStem(safe)) safe.insert(std::min(safe.find('.'), safe.size()), "_");
  return safe;
}

// The first bytes of text, at most limit of them, never ending inside a
// UTF-8 character (of at most four bytes: bytes that are no UTF-8 are cut
// where they fall).
std::string CutTo(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && limit - end < 3 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) end = limit;
  text.resize(end);
  return text;
}

// The names given so far, compared as a case-insensitive file system
// compares them, and for each name the suffix to try next: the lowest free
// one never goes down, so that a thousand meshes of one name take linear
// time.
class NameSet {
public:
  bool Has(const std::string& name) const { return taken_.count(AsciiLowered(name)) > 0; }
  void Take(const std::string& name) { taken_.insert(AsciiLowered(name)); }

  // The lowest "name.N" that neither this set nor `avoid` holds, taken.
  std::string TakeSuffixed(const std::string& name, const NameSet& avoid) {
    std::size_t& next = next_.try_emplace(AsciiLowered(name), 1).first->second;
    for (;; ++next) {
      const std::string suffix = "." + FormatInt(std::int64_t(next));
      std::string candidate = CutTo(name, kMaxSceneNameLength - suffix.size()) + suffix;
      if (Has(candidate) || avoid.Has(candidate)) continue;
      ++next;
      Take(candidate);
      return candidate;
    }
  }

private:
  std::unordered_set<std::string> taken_;
  std::unordered_map<std::string, std::size_t> next_;
};

// The name a name longer than kMaxSceneNameLength is given: cut to that
// length, and suffixed as a name given twice is where the cut name is given
// already or an author gave it to another.
std::string GiveCut(const std::string& name, NameSet& given, const NameSet& authored) {
  std::string cut = CutTo(name, kMaxSceneNameLength);
  if (given.Has(cut) || authored.Has(cut)) return given.TakeSuffixed(cut, authored);
  given.Take(cut);
  return cut;
}

// Gives each material named longer than kMaxSceneNameLength the name of
// GiveCut among the materials' names, adding a MaterialRenamed note for it
// and entering it into scene.materialNames. Materials of one name keep one
// name: the first of them is the one found.
void NameDecodedMaterials(DecodedScene& scene) {
  NameSet authored;
  for (const SourceMaterial& material : scene.materials)
    if (material.name.size() <= kMaxSceneNameLength) authored.Take(material.name);
  NameSet given;
  for (SourceMaterial& material : scene.materials) {
    if (material.name.size() <= kMaxSceneNameLength) continue;
    auto [entry, fresh] = scene.materialNames.try_emplace(material.name);
    if (fresh) {
      entry->second = GiveCut(material.name, given, authored);
      scene.notes.push_back({SceneNote::Kind::MaterialRenamed, material.name, entry->second, 0});
    }
    material.name = entry->second;
  }
}

}  // namespace

std::vector<std::string> UniqueMeshNames(const std::vector<std::string>& names, std::string_view sceneName) {
  // A scene file named only by its extension (".obj") gives no name.
  std::string fallback = CutTo(FileSafe(sceneName), kMaxSceneNameLength);
  if (fallback.empty()) fallback = "mesh";

  std::vector<std::string> result;
  result.reserve(names.size());
  NameSet authored;  // every name as its author gave it, made file-safe
  for (const std::string& name : names) {
    result.push_back(name.empty() ? fallback : FileSafe(name));
    if (result.back().size() <= kMaxSceneNameLength && !IsMarker(result.back())) authored.Take(result.back());
  }
  NameSet given;
  for (std::string& name : result) {
    if (IsMarker(name)) name = CutTo(std::move(name), kMaxSceneNameLength);
    else if (name.size() > kMaxSceneNameLength) name = GiveCut(name, given, authored);
    else if (!given.Has(name)) given.Take(name);
    else name = given.TakeSuffixed(name, authored);
  }
  return result;
}

std::string GivenMaterialName(const DecodedScene& scene, const std::string& name) {
  if (name.size() <= kMaxSceneNameLength) return name;
  const auto given = scene.materialNames.find(name);
  return given == scene.materialNames.end() ? std::string() : given->second;
}

void NameDecodedMeshes(std::string_view scenePath, DecodedScene& scene) {
  std::vector<std::string> names;
  names.reserve(scene.meshes.size());
  for (const DecodedMesh& decoded : scene.meshes) names.push_back(decoded.mesh.name);
  const std::vector<std::string> given = UniqueMeshNames(names, BaseName(scenePath));
  NameSet meshNames;
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (!IsMarker(given[i])) meshNames.Take(given[i]);
    if (given[i] == names[i]) continue;
    scene.notes.push_back({SceneNote::Kind::MeshRenamed, names[i], given[i], 0});
    scene.meshes[i].mesh.name = given[i];
  }
  NameDecodedMaterials(scene);
  for (DecodedMesh& decoded : scene.meshes)
    decoded.mesh.materialName = GivenMaterialName(scene, decoded.mesh.materialName);

  if (scene.nodeLinks.size() != scene.nodes.size()) return;
  // A node that places no mesh must not share a mesh's name: a joint would
  // lead to that mesh instead.
  NameSet nodeNames;
  for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
    ObjectNode& node = scene.nodes[i];
    const std::size_t mesh = scene.nodeLinks[i].mesh;
    if (mesh < given.size()) node.name = given[mesh];
    else if (!IsMarker(node.name) && meshNames.Has(node.name)) node.name = nodeNames.TakeSuffixed(node.name, meshNames);
    nodeNames.Take(node.name);
  }
  for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
    const std::size_t parent = scene.nodeLinks[i].parent;
    scene.nodes[i].parentName = parent < scene.nodes.size() ? scene.nodes[parent].name : std::string();
  }
}

}  // namespace brix
