#include "scene/obj_scene.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <sstream>
#include <utility>
#include <vector>

#include "common/host.h"
#include "common/number_format.h"
#include "common/path.h"
#include "common/read_file.h"
#include "common/run_record.h"
#include "common/display_text.h"
#include "scene/local_files.h"
#include "scene/mesh_names.h"
#include "scene/obj_lines.h"
#include "scene/obj_counts.h"
#include "scene/text_encoding.h"

namespace brix {
namespace {

// All material libraries of a scene together may hold at most this many bytes.
constexpr std::size_t kMaxLibraryBytes = std::size_t(64) << 20;

std::string Num(std::size_t n) { return FormatCount(n); }

// Reads "mtllib" files from the scene's folder and below only, within a
// byte budget.
class FolderMaterialReader final : public tinyobj::MaterialReader {
public:
  FolderMaterialReader(const RunContext& run, std::string directory, std::string linked, ObjMemoryBudget& memory)
      : run_(run), directory_(std::move(directory)), linked_(std::move(linked)), memory_(&memory) {}

  bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                  std::map<std::string, int>* byName, std::string* warn, std::string* err) override {
    if (!IsLocalFileName(name)) {
      if (refused_.empty()) refused_ = "material library '" + DisplayText(name) + "' is not in the scene's folder";
      return false;
    }
    Result<FileBytes> read = ReadFileBytesBeneath(directory_, name, budget_, linked_);
    if (!read) {
      unreadable_.push_back({name, LeadsOutside(read.error())});
      return false;
    }
    const FileBytes& bytes = read.value();
    budget_ -= bytes.size;
    RecordInput(run_, directory_ + name);
    if (std::string why = memory_->TakeLibrary(bytes.view()); !why.empty()) {
      if (refused_.empty()) refused_ = why;
      return false;
    }
    std::istringstream stream{std::string(bytes.view())};
    tinyobj::LoadMtl(byName, materials, &stream, warn, err);
    return true;
  }

  const std::string& refused() const { return refused_; }
  // Each library that could not be read, and whether it leads outside the folder.
  const std::vector<std::pair<std::string, bool>>& unreadable() const { return unreadable_; }

private:
  const RunContext& run_;
  std::string directory_;
  std::string linked_;  // where the scene file's own links lead, when elsewhere
  ObjMemoryBudget* memory_;
  std::size_t budget_ = kMaxLibraryBytes;
  std::string refused_;
  std::vector<std::pair<std::string, bool>> unreadable_;
};

std::string GroupName(std::string name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) name.pop_back();
  return name;
}

// One group's mesh. A vertex is a pair of position and texture vertex
// (-1 for none), ordered by position, then texture vertex.
std::string DecodeGroup(const tinyobj::attrib_t& attrib, const tinyobj::shape_t& shape,
                        const std::vector<tinyobj::material_t>& materials, double unitScale, SourceMesh& out) {
  const tinyobj::mesh_t& m = shape.mesh;
  if (!m.material_ids.empty() && m.material_ids.front() >= 0 && std::size_t(m.material_ids.front()) < materials.size())
    out.materialName = materials[std::size_t(m.material_ids.front())].name;
  if (std::string problem = NameProblem(out); !problem.empty()) return problem;
  const std::size_t positions = attrib.vertices.size() / 3, texVerts = attrib.texcoords.size() / 2;
  std::size_t corners = 0;
  for (unsigned char n : m.num_face_vertices) corners += n;
  if (corners != m.indices.size()) return "a face has more than 255 corners";

  using Key = std::pair<int, int>;
  std::vector<Key> keys;
  keys.reserve(m.indices.size());
  bool anyTexture = false;
  for (std::size_t i = 0; i < m.indices.size(); ++i) {
    const tinyobj::index_t& index = m.indices[i];
    if (index.vertex_index < 0 || std::size_t(index.vertex_index) >= positions)
      return "a face uses vertex " + FormatInt(std::int64_t(index.vertex_index) + 1) + " of " + Num(positions);
    if (index.texcoord_index >= 0 && std::size_t(index.texcoord_index) >= texVerts)
      return "a face uses texture vertex " + FormatInt(std::int64_t(index.texcoord_index) + 1) + " of " + Num(texVerts);
    anyTexture = anyTexture || index.texcoord_index >= 0;
    keys.push_back({index.vertex_index, std::max(index.texcoord_index, -1)});
  }
  std::vector<Key> vertices = keys;
  std::sort(vertices.begin(), vertices.end());
  vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
  if (vertices.size() > kMaxMeshVertices) return VertexCountProblem(vertices.size());

  for (const Key& key : vertices) {
    const std::size_t p = std::size_t(key.first) * 3;
    const double x = double(attrib.vertices[p]) * unitScale, y = double(attrib.vertices[p + 1]) * unitScale,
                 z = double(attrib.vertices[p + 2]) * unitScale;
    out.vertices.push_back({float(x), float(0.0 - z), float(y)});
    if (anyTexture) {
      const std::size_t t = key.second < 0 ? 0 : std::size_t(key.second) * 2;
      out.texCoords.push_back(key.second < 0 ? TexCoord{} : TexCoord{attrib.texcoords[t], attrib.texcoords[t + 1]});
    }
  }

  // Polygons as fans around their first corner.
  std::vector<std::uint32_t> triangles;
  std::size_t at = 0;
  for (unsigned char n : m.num_face_vertices) {
    auto vertex = [&](std::size_t k) {
      return std::uint32_t(std::lower_bound(vertices.begin(), vertices.end(), keys[at + k]) - vertices.begin());
    };
    for (std::size_t k = 1; k + 1 < n; ++k) {
      triangles.push_back(vertex(0));
      triangles.push_back(vertex(k));
      triangles.push_back(vertex(k + 1));
    }
    at += n;
  }
  return FinishMesh(out, triangles);
}

// The statements of the OBJ format, polygonal and free-form.
bool IsObjStatement(std::string_view word) {
  static constexpr std::string_view kStatements[] = {
      "v",        "vt",     "vn",         "vp",        "f",     "l",     "p",      "o",     "g",     "s",
      "mtllib",   "usemtl", "t",          "cstype",    "deg",   "bmat",  "step",   "curv",  "curv2", "surf",
      "parm",     "trim",   "hole",       "scrv",      "sp",    "end",   "con",    "mg",    "bevel", "c_interp",
      "d_interp", "lod",    "shadow_obj", "trace_obj", "ctech", "stech", "maplib", "usemap"};
  for (std::string_view statement : kStatements)
    if (word == statement) return true;
  return false;
}

// Why text holds no OBJ scene: nothing, nothing but comments, or no
// statement of the format; empty when some line is one.
std::string StatementProblem(std::string_view text) {
  bool comments = false, statement = false, other = false;
  ForEachObjLine(text, [&](std::string_view word, std::string_view) {
    if (word.front() == '#') {
      comments = true;
      return true;
    }
    (IsObjStatement(word) ? statement : other) = true;
    return false;
  });
  if (statement) return {};
  if (other) return "it holds no OBJ statement";
  return comments ? "it holds nothing but comments" : "it is empty";
}

// The file's bytes as the UTF-8 text that is parsed: a UTF-8 mark left
// out, UTF-16 with its mark converted into converted. False with the reason
// when they are no OBJ text.
bool ObjText(std::string_view bytes, std::string& converted, std::string_view& text, std::string& why) {
  if (bytes.empty()) {
    why = "it is empty";
    return false;
  }
  const TextEncoding encoding = EncodingByBom(bytes);
  text = bytes.substr(BomLength(encoding));
  if (encoding == TextEncoding::Utf32LE || encoding == TextEncoding::Utf32BE) {
    why = "it is UTF-32 text, which Brix does not read: save it as UTF-8";
    return false;
  }
  const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
  if (utf16) {
    if (!Utf16ToUtf8(text, encoding == TextEncoding::Utf16BE, converted, why)) return false;
    text = converted;
  }
  if (const std::size_t control = FirstControlByte(text); control != std::string_view::npos) {
    if (!utf16 && text[control] == '\0' && text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0'))
      why = "it looks like UTF-16 text without a byte order mark: save it as UTF-8";
    else if (utf16) why = "its text holds a control character";
    else why = "it is no text: byte " + Num(BomLength(encoding) + control) + " is a control character";
    return false;
  }
  why = StatementProblem(text);
  return why.empty();
}

}  // namespace

namespace {

// Ok, or ReadFailed with the reason in why.
enum class OpenResult { Ok, ReadFailed };

OpenResult ReadObj(const RunContext& run, const std::string& path, std::string_view bytes, DecodedScene& scene,
                   std::string& why) {
  scene = DecodedScene{};
  const std::string directory = DirectoryOf(path);
  ObjMemoryBudget memory;
  FolderMaterialReader libraries(run, directory, LinkedFolderOf(path), memory);
  const double unitScale = run.scene.unitScale;
  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warn, err;
  try {
    std::string converted;
    std::string_view text;
    if (!ObjText(bytes, converted, text, why)) return OpenResult::ReadFailed;
    why = memory.TakeScene(text, bytes.size());
    if (!why.empty()) return OpenResult::ReadFailed;
    std::istringstream stream{std::string(text)};
    converted = std::string();
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &stream, &libraries, /*triangulate=*/false,
                          /*default_vcols_fallback=*/false)) {
      why = "it is no readable OBJ file";
      return OpenResult::ReadFailed;
    }
    if (!libraries.refused().empty()) {
      why = libraries.refused();
      return OpenResult::ReadFailed;
    }
    for (const auto& [name, outside] : libraries.unreadable())
      AppendLog(run, "Material library '" + DisplayText(name) +
                         (outside ? "' leads outside the scene's folder" : "' cannot be read") +
                         ": its materials are left out\r\n");

    for (const tinyobj::material_t& m : materials) {
      SourceMaterial material;
      material.name = m.name;
      for (int k = 0; k < 3; ++k) material.diffuse[k] = ColourComponent(m.diffuse[k]);
      material.textureMap = m.diffuse_texname;
      scene.materials.push_back(std::move(material));
    }
    for (const tinyobj::shape_t& shape : shapes) {
      if (shape.mesh.num_face_vertices.empty()) continue;  // lines or points only: no mesh
      DecodedMesh decoded;
      decoded.mesh.name = GroupName(shape.name);
      decoded.malformed = DecodeGroup(attrib, shape, materials, unitScale, decoded.mesh);
      if (!decoded.malformed.empty()) decoded.mesh.vertices.clear();
      scene.meshes.push_back(std::move(decoded));
    }
    NameDecodedMeshes(run, path, scene);
  } catch (const std::exception&) {
    scene = DecodedScene{};
    why = "it does not fit into memory";
    return OpenResult::ReadFailed;
  }
  return OpenResult::Ok;
}

}  // namespace

Outcome ReadObjScene(const RunContext& run, const std::string& path, std::string_view bytes, DecodedScene& scene) {
  std::string why;
  if (ReadObj(run, path, bytes, scene, why) == OpenResult::Ok) return {};
  return Error::At(ErrorKind::Malformed, path, why);
}

}  // namespace brix
