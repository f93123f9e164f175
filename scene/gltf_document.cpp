#include "scene/gltf_document.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <utility>

#include "common/display_text.h"
#include "common/number_format.h"
#include "scene/gltf_extensions.h"

namespace brix {
namespace {

using Json = nlohmann::json;

std::string Num(std::size_t n) { return FormatInt(std::int64_t(n)); }

constexpr const char* kCollections[] = {"accessors", "animations", "bufferViews", "buffers", "cameras",
                                        "images",    "materials",  "meshes",      "nodes",   "samplers",
                                        "scenes",    "skins",      "textures"};

std::string Member(const std::string& where, const char* member) {
  return where.empty() ? std::string(member) : where + "." + member;
}
std::string Element(const std::string& where, std::size_t i) { return where + "[" + Num(i) + "]"; }

std::string NotGltf2(std::string_view version) {
  return "it is glTF " + DisplayText(version) + ", which Brix does not read: save it as glTF 2.0";
}

// Walks the document, keeping the first problem.
class Checker {
public:
  explicit Checker(const Json& root) : root_(root) {}

  const std::string& problem() const { return problem_; }

  std::size_t Count(const char* collection) const {
    const auto it = root_.find(collection);
    return it != root_.end() && it->is_array() ? it->size() : 0;
  }

  // The member when it is present and of the kind; null when absent or not.
  const Json* Array(const Json& object, const char* member, const std::string& where) {
    return Kind(object, member, where, &Json::is_array, "no array");
  }
  const Json* Object(const Json& object, const char* member, const std::string& where) {
    return Kind(object, member, where, &Json::is_object, "no object");
  }

  void Required(const Json& object, const char* member, const std::string& where) {
    if (!object.contains(member)) Fail(Member(where, member) + " is missing");
  }

  // Each element of an array member that must be objects.
  template <typename Visit>
  void Objects(const Json& object, const char* member, const std::string& where, Visit visit) {
    const Json* array = Array(object, member, where);
    if (!array) return;
    for (std::size_t i = 0; i < array->size() && problem_.empty(); ++i) {
      const std::string path = Element(Member(where, member), i);
      if (!(*array)[i].is_object()) Fail(path + " is no object");
      else visit((*array)[i], path);
    }
  }

  // An index into a top-level collection, when present.
  void Index(const Json& object, const char* member, const std::string& where, const char* kind,
             const char* collection) {
    const auto it = object.find(member);
    if (it != object.end()) IndexValue(*it, Member(where, member), kind, collection);
  }

  void IndexValue(const Json& value, const std::string& path, const char* kind, const char* collection) {
    std::uint64_t index = 0;
    if (value.is_number_unsigned()) {
      index = value.get<std::uint64_t>();
    } else if (value.is_number_float() && value.get<double>() >= 0 && value.get<double>() < 9e15 &&
               std::floor(value.get<double>()) == value.get<double>()) {
      index = std::uint64_t(value.get<double>());
    } else {
      Fail(path + " is no index");
      return;
    }
    if (index >= Count(collection)) Fail(path + ": " + kind + " " + FormatInt(std::int64_t(index)) + " does not exist");
  }

  void Indexes(const Json& object, const char* member, const std::string& where, const char* kind,
               const char* collection) {
    const Json* array = Array(object, member, where);
    if (!array) return;
    for (std::size_t i = 0; i < array->size(); ++i)
      IndexValue((*array)[i], Element(Member(where, member), i), kind, collection);
  }

  void Numbers(const Json& object, const char* member, const std::string& where, std::size_t count) {
    const auto it = object.find(member);
    if (it == object.end()) return;
    bool sound = it->is_array() && it->size() == count;
    for (std::size_t i = 0; sound && i < count; ++i) sound = (*it)[i].is_number();
    if (!sound) Fail(Member(where, member) + " is no list of " + Num(count) + " numbers");
  }

  void Fail(std::string why) {
    if (problem_.empty()) problem_ = std::move(why);
  }

private:
  const Json* Kind(const Json& object, const char* member, const std::string& where, bool (Json::*is)() const noexcept,
                   const char* notKind) {
    const auto it = object.find(member);
    if (it == object.end()) return nullptr;
    if (!((*it).*is)()) {
      Fail(Member(where, member) + " is " + notKind);
      return nullptr;
    }
    return &*it;
  }

  const Json& root_;
  std::string problem_;
};

// The version of asset.version, or why it cannot be read. A document
// without one whose collections are JSON objects (keyed by id) is glTF 1.0.
std::string VersionProblem(const Json& root) {
  const auto asset = root.find("asset");
  const Json* version = nullptr;
  if (asset != root.end() && asset->is_object()) {
    const auto it = asset->find("version");
    if (it != asset->end()) version = &*it;
  }
  if (!version) {
    for (const char* collection : kCollections) {
      const auto it = root.find(collection);
      if (it != root.end() && it->is_object()) return NotGltf2("1.0");
    }
    if (asset == root.end()) return "asset is missing";
    if (!asset->is_object()) return "asset is no object";
    return "asset.version is missing";
  }
  if (!version->is_string()) return "asset.version is no text";
  const std::string& text = version->get_ref<const std::string&>();
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits == text.size() || text[digits] != '.')
    return "asset.version '" + DisplayText(text) + "' is no glTF version";
  if (text.substr(0, digits) != "2") return NotGltf2(text);
  return {};
}

std::string ExtensionProblem(const Json& root) {
  const auto required = root.find("extensionsRequired");
  if (required == root.end()) return {};
  if (!required->is_array()) return "extensionsRequired is no array";
  for (std::size_t i = 0; i < required->size(); ++i) {
    const Json& name = (*required)[i];
    if (!name.is_string()) return "extensionsRequired[" + Num(i) + "] is no text";
    if (!IsReadGltfExtension(name.get_ref<const std::string&>()))
      return "it needs the glTF extension '" + DisplayText(name.get_ref<const std::string&>()) +
             "', which Brix does not read";
  }
  return {};
}

void CheckStructure(Checker& c, const Json& root, GltfOutline& outline) {
  for (const char* collection : kCollections) c.Objects(root, collection, "", [](const Json&, const std::string&) {});
  c.Index(root, "scene", "", "scene", "scenes");
  c.Objects(root, "scenes", "", [&](const Json& scene, const std::string& at) {
    c.Indexes(scene, "nodes", at, "node", "nodes");
  });
  c.Objects(root, "nodes", "", [&](const Json& node, const std::string& at) {
    c.Indexes(node, "children", at, "node", "nodes");
    c.Index(node, "mesh", at, "mesh", "meshes");
    c.Index(node, "camera", at, "camera", "cameras");
    c.Numbers(node, "matrix", at, 16);
    c.Numbers(node, "translation", at, 3);
    c.Numbers(node, "rotation", at, 4);
    c.Numbers(node, "scale", at, 3);
  });
  c.Objects(root, "meshes", "", [&](const Json& mesh, const std::string& at) {
    c.Required(mesh, "primitives", at);
    c.Objects(mesh, "primitives", at, [&](const Json& primitive, const std::string& p) {
      c.Required(primitive, "attributes", p);
      if (const Json* attributes = c.Object(primitive, "attributes", p))
        for (const auto& [name, accessor] : attributes->items())
          c.IndexValue(accessor, Member(p + ".attributes", name.c_str()), "accessor", "accessors");
      c.Index(primitive, "indices", p, "accessor", "accessors");
      c.Index(primitive, "material", p, "material", "materials");
      const auto mode = primitive.find("mode");
      if (mode != primitive.end() && !mode->is_number_unsigned()) c.Fail(p + ".mode is no primitive mode");
    });
  });
  c.Objects(root, "accessors", "", [&](const Json& accessor, const std::string& at) {
    c.Index(accessor, "bufferView", at, "buffer view", "bufferViews");
    if (const Json* sparse = c.Object(accessor, "sparse", at))
      for (const char* part : {"indices", "values"})
        if (const Json* of = c.Object(*sparse, part, at + ".sparse")) {
          c.Required(*of, "bufferView", Member(at + ".sparse", part));
          c.Index(*of, "bufferView", Member(at + ".sparse", part), "buffer view", "bufferViews");
        }
  });
  c.Objects(root, "bufferViews", "", [&](const Json& view, const std::string& at) {
    c.Required(view, "buffer", at);
    c.Index(view, "buffer", at, "buffer", "buffers");
  });
  c.Objects(root, "buffers", "", [&](const Json& buffer, const std::string& at) {
    const auto uri = buffer.find("uri");
    if (uri != buffer.end() && !uri->is_string()) c.Fail(at + ".uri is no text");
    outline.bufferUris.push_back(uri != buffer.end() && uri->is_string() ? uri->get<std::string>() : std::string());
  });
  c.Objects(root, "materials", "", [&](const Json& material, const std::string& at) {
    if (const Json* pbr = c.Object(material, "pbrMetallicRoughness", at)) {
      const std::string p = at + ".pbrMetallicRoughness";
      c.Numbers(*pbr, "baseColorFactor", p, 4);
      if (const Json* texture = c.Object(*pbr, "baseColorTexture", p))
        c.Index(*texture, "index", p + ".baseColorTexture", "texture", "textures");
    }
  });
  c.Objects(root, "textures", "", [&](const Json& texture, const std::string& at) {
    c.Index(texture, "source", at, "image", "images");
  });
  c.Objects(root, "images", "", [&](const Json& image, const std::string& at) {
    const auto uri = image.find("uri");
    if (uri != image.end() && !uri->is_string()) c.Fail(at + ".uri is no text");
  });
}

}  // namespace

std::string CheckGltfDocument(std::string_view json, GltfOutline& outline) {
  outline = GltfOutline{};
  Json root;
  try {
    root = Json::parse(json.begin(), json.end());
  } catch (const Json::parse_error& e) {
    return "its JSON is malformed at byte " + Num(e.byte);
  }
  if (!root.is_object()) return "its JSON holds no object";
  if (std::string problem = VersionProblem(root); !problem.empty()) return problem;
  if (std::string problem = ExtensionProblem(root); !problem.empty()) return problem;
  Checker checker(root);
  CheckStructure(checker, root, outline);
  return checker.problem();
}

}  // namespace brix
