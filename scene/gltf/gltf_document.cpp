#include "scene/gltf/gltf_document.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <utility>

#include "common/display_text.h"
#include "common/number_format.h"
#include "scene/gltf/gltf_extensions.h"

namespace brix {
namespace {

using Json = nlohmann::json;

std::string Num(std::size_t n) { return FormatCount(n); }

constexpr const char* kCollections[] = {"accessors", "animations", "bufferViews", "buffers", "cameras",
                                        "images",    "materials",  "meshes",      "nodes",   "samplers",
                                        "scenes",    "skins",      "textures"};

// Where in the document a value is: a member of an object or an element of
// an array below its parent, written out only for a message.
struct Path {
  const Path* parent = nullptr;
  const char* member = nullptr;  // null for an element
  std::size_t index = 0;

  Path Member(const char* name) const { return {this, name, 0}; }
  Path Element(std::size_t i) const { return {this, nullptr, i}; }
  std::string Text() const {
    if (!parent) return member ? member : "";
    std::string text = parent->Text();
    if (!member) return text + "[" + Num(index) + "]";
    return text.empty() ? std::string(member) : text + "." + member;
  }
};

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
  const Json* Array(const Json& object, const char* member, const Path& at) {
    return Kind(object, member, at, &Json::is_array, "no array");
  }
  const Json* Object(const Json& object, const char* member, const Path& at) {
    return Kind(object, member, at, &Json::is_object, "no object");
  }

  void Required(const Json& object, const char* member, const Path& at) {
    if (!object.contains(member)) Fail(at.Member(member), "is missing");
  }

  // Each element of an array member that must be objects.
  template <typename Visit>
  void Objects(const Json& object, const char* member, const Path& at, Visit visit) {
    const Json* array = Array(object, member, at);
    if (!array) return;
    const Path path = at.Member(member);
    for (std::size_t i = 0; i < array->size() && problem_.empty(); ++i) {
      if (!(*array)[i].is_object()) Fail(path.Element(i), "is no object");
      else visit((*array)[i], path.Element(i));
    }
  }

  // An index into a top-level collection, when present.
  void Index(const Json& object, const char* member, const Path& at, const char* kind, const char* collection) {
    const auto it = object.find(member);
    if (it != object.end()) IndexValue(*it, at.Member(member), kind, collection);
  }

  void IndexValue(const Json& value, const Path& at, const char* kind, const char* collection) {
    std::uint64_t index = 0;
    if (value.is_number_unsigned()) {
      index = value.get<std::uint64_t>();
    } else if (value.is_number_float() && value.get<double>() >= 0 && value.get<double>() < 9e15 &&
               std::floor(value.get<double>()) == value.get<double>()) {
      index = std::uint64_t(value.get<double>());
    } else {
      Fail(at, "is no index");
      return;
    }
    if (index >= Count(collection))
      Fail(at, std::string(": ") + kind + " " + FormatInt(std::int64_t(index)) + " does not exist");
  }

  void Indexes(const Json& object, const char* member, const Path& at, const char* kind, const char* collection) {
    const Json* array = Array(object, member, at);
    if (!array) return;
    const Path path = at.Member(member);
    for (std::size_t i = 0; i < array->size() && problem_.empty(); ++i)
      IndexValue((*array)[i], path.Element(i), kind, collection);
  }

  void Numbers(const Json& object, const char* member, const Path& at, std::size_t count) {
    const auto it = object.find(member);
    if (it == object.end()) return;
    bool sound = it->is_array() && it->size() == count;
    for (std::size_t i = 0; sound && i < count; ++i) sound = (*it)[i].is_number();
    if (!sound) Fail(at.Member(member), "is no list of " + Num(count) + " numbers");
  }

  // what follows the path: " is ..." or ": ...".
  void Fail(const Path& at, const std::string& what) {
    if (problem_.empty()) problem_ = at.Text() + (what.front() == ':' ? "" : " ") + what;
  }

private:
  const Json* Kind(const Json& object, const char* member, const Path& at, bool (Json::*is)() const noexcept,
                   const char* notKind) {
    const auto it = object.find(member);
    if (it == object.end()) return nullptr;
    if (!((*it).*is)()) {
      Fail(at.Member(member), std::string("is ") + notKind);
      return nullptr;
    }
    return &*it;
  }

  const Json& root_;
  std::string problem_;
};

// The version of asset.version, or why it cannot be read. A document
// without one as text whose collections are JSON objects (keyed by id) is
// glTF 1.0.
std::string VersionProblem(const Json& root) {
  const auto asset = root.find("asset");
  const Json* version = nullptr;
  if (asset != root.end() && asset->is_object()) {
    const auto it = asset->find("version");
    if (it != asset->end()) version = &*it;
  }
  // glTF 1.0 keyed its collections by id; some of its writers gave the
  // version as a number.
  if (!version || !version->is_string()) {
    for (const char* collection : kCollections) {
      const auto it = root.find(collection);
      if (it != root.end() && it->is_object()) return NotGltf2("1.0");
    }
  }
  if (!version) {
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
  const Path top;
  for (const char* collection : kCollections) c.Objects(root, collection, top, [](const Json&, const Path&) {});
  c.Index(root, "scene", top, "scene", "scenes");
  c.Objects(root, "scenes", top,
            [&](const Json& scene, const Path& at) { c.Indexes(scene, "nodes", at, "node", "nodes"); });
  c.Objects(root, "nodes", top, [&](const Json& node, const Path& at) {
    c.Indexes(node, "children", at, "node", "nodes");
    c.Index(node, "mesh", at, "mesh", "meshes");
    c.Index(node, "camera", at, "camera", "cameras");
    c.Numbers(node, "matrix", at, 16);
    c.Numbers(node, "translation", at, 3);
    c.Numbers(node, "rotation", at, 4);
    c.Numbers(node, "scale", at, 3);
  });
  c.Objects(root, "meshes", top, [&](const Json& mesh, const Path& at) {
    c.Required(mesh, "primitives", at);
    c.Objects(mesh, "primitives", at, [&](const Json& primitive, const Path& p) {
      c.Required(primitive, "attributes", p);
      if (const Json* attributes = c.Object(primitive, "attributes", p)) {
        const Path path = p.Member("attributes");
        for (const auto& [name, accessor] : attributes->items())
          c.IndexValue(accessor, path.Member(name.c_str()), "accessor", "accessors");
      }
      c.Index(primitive, "indices", p, "accessor", "accessors");
      c.Index(primitive, "material", p, "material", "materials");
      const auto mode = primitive.find("mode");
      if (mode != primitive.end() && !mode->is_number_unsigned()) c.Fail(p.Member("mode"), "is no primitive mode");
    });
  });
  c.Objects(root, "accessors", top, [&](const Json& accessor, const Path& at) {
    c.Index(accessor, "bufferView", at, "buffer view", "bufferViews");
    if (const Json* sparse = c.Object(accessor, "sparse", at)) {
      const Path path = at.Member("sparse");
      for (const char* part : {"indices", "values"})
        if (const Json* of = c.Object(*sparse, part, path)) {
          c.Required(*of, "bufferView", path.Member(part));
          c.Index(*of, "bufferView", path.Member(part), "buffer view", "bufferViews");
        }
    }
  });
  c.Objects(root, "bufferViews", top, [&](const Json& view, const Path& at) {
    c.Required(view, "buffer", at);
    c.Index(view, "buffer", at, "buffer", "buffers");
  });
  c.Objects(root, "buffers", top, [&](const Json& buffer, const Path& at) {
    const auto uri = buffer.find("uri");
    if (uri != buffer.end() && !uri->is_string()) c.Fail(at.Member("uri"), "is no text");
    outline.bufferUris.push_back(uri != buffer.end() && uri->is_string() ? uri->get<std::string>() : std::string());
  });
  c.Objects(root, "materials", top, [&](const Json& material, const Path& at) {
    if (const Json* pbr = c.Object(material, "pbrMetallicRoughness", at)) {
      const Path path = at.Member("pbrMetallicRoughness");
      c.Numbers(*pbr, "baseColorFactor", path, 4);
      if (const Json* texture = c.Object(*pbr, "baseColorTexture", path))
        c.Index(*texture, "index", path.Member("baseColorTexture"), "texture", "textures");
    }
  });
  c.Objects(root, "textures", top,
            [&](const Json& texture, const Path& at) { c.Index(texture, "source", at, "image", "images"); });
  c.Objects(root, "images", top, [&](const Json& image, const Path& at) {
    const auto uri = image.find("uri");
    if (uri != image.end() && !uri->is_string()) c.Fail(at.Member("uri"), "is no text");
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
  } catch (const Json::out_of_range&) {
    // The parser throws this for a number beyond the range of a double.
    return "its JSON holds a number too large for a double";
  }
  if (!root.is_object()) return "its JSON holds no object";
  if (std::string problem = VersionProblem(root); !problem.empty()) return problem;
  if (std::string problem = ExtensionProblem(root); !problem.empty()) return problem;
  Checker checker(root);
  CheckStructure(checker, root, outline);
  return checker.problem();
}

}  // namespace brix
