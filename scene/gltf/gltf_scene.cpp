#include "scene/gltf/gltf_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "common/bytes.h"
#include "common/number_format.h"
#include "common/path.h"
#include "common/read_file.h"
#include "common/run_record.h"
#include "common/display_text.h"
#include "common/error_text.h"
#include "scene/count_budget.h"
#include "scene/gltf/gltf_buffers.h"
#include "scene/gltf/gltf_counts.h"
#include "scene/gltf/gltf_document.h"
#include "scene/gltf/gltf_draco.h"
#include "scene/gltf/gltf_matrix.h"
#include "scene/gltf/gltf_meshopt.h"
#include "scene/gltf/gltf_meshopt_views.h"
#include "scene/gltf/gltf_rewrite.h"
#include "scene/gltf/gltf_skin.h"
#include "scene/gltf/gltf_texture_transform.h"
#include "scene/gltf/gltf_topology.h"
#include "scene/local_files.h"
#include "scene/mesh_names.h"
#include "scene/gltf/tinygltf.h"
#include "platform/files.h"
#include "platform/system.h"

namespace brix {
namespace {

using gltf::Determinant3;
using gltf::HoldsTriangles;
using gltf::kIdentity;
using gltf::LocalMatrix;
using gltf::Matrix;
using gltf::Multiply;
using gltf::Transformed;

// Deeper JSON than this is refused before it is parsed: tinygltf walks
// extras and extensions recursively.
constexpr int kMaxJsonDepth = 64;
// A mesh keeps at most this many morph targets, as an SRF file holds at most
// as many variants.
constexpr std::size_t kMaxMorphTargets = std::size_t(1) << 16;

// All files a scene names together may hold at most this many bytes.
constexpr std::size_t kMaxSceneFiles = std::size_t(1) << 30;
// An accessor on a view compressed by meshopt counts at most this many
// elements for each byte of the scene's files.
constexpr std::size_t kMaxExpansion = 32;

std::string Num(std::size_t n) { return FormatCount(n); }

bool JsonDepthWithin(std::string_view json, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : json) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

// The JSON chunk of a .glb, as far as the file holds it.
std::string_view GlbJson(std::string_view bytes) {
  if (bytes.size() < 20) return {};
  const std::size_t length = LoadU32LE(bytes.data() + 12);
  return bytes.substr(20, std::min(length, bytes.size() - 20));
}

// The files that tinygltf may read: below the scene's folder only, and
// together no more than kMaxSceneFiles bytes.
struct SceneFolder {
  std::string directory;  // ends in a separator, or is empty
  std::string linked;     // where the scene file's own links lead, when elsewhere
  std::size_t budget = kMaxSceneFiles;
  Outcome refused;                  // fails with the first refusal, for the message
  bool leadsOutside = false;        // a file was refused for leading outside the folder
  const RunContext* run = nullptr;  // notes every file read
  bool readNone = false;            // every buffer is held by Brix: tinygltf reads no file
  int systemCode = 0;               // why the last file tinygltf asked for could not be opened or read
};

// The part of a path that tinygltf formed from the folder and a URI, or
// false when it lies elsewhere (tinygltf also tries the current directory).
bool RelativePart(const SceneFolder& folder, const std::string& path, std::string& relative) {
  if (path.compare(0, folder.directory.size(), folder.directory) != 0) return false;
  relative = path.substr(folder.directory.size());
  return true;
}

bool FileExists(const std::string& path, void* user) {
  auto& folder = *static_cast<SceneFolder*>(user);
  std::string relative;
  if (!RelativePart(folder, path, relative)) return false;
  if (!IsLocalFileName(relative)) {
    if (folder.refused)
      folder.refused = Error::Malformed("'" + DisplayText(relative) + "' is not in the scene's folder");
    return false;
  }
  // Opened as it will be read: a link out of the folder is no file here.
  platform::File file;
  platform::FileStatus status;
  const int error = OpenFileBeneath(file, folder.directory, relative, folder.linked, status);
  if (error == platform::ErrorCode(platform::SystemError::LeadsOutside)) folder.leadsOutside = true;
  folder.systemCode = error;
  return error == 0 && status.kind == platform::FileKind::Regular;
}

std::string ExpandFilePath(const std::string& path, void*) { return path; }

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  auto& folder = *static_cast<SceneFolder*>(user);
  std::string relative;
  if (folder.readNone || !RelativePart(folder, path, relative) || !IsLocalFileName(relative)) return false;
  // Read once, straight into the buffer tinygltf keeps.
  Outcome read = ReadFileBytesBeneath(folder.directory, relative, folder.budget, folder.linked, *out,
                                      folder.run->workers);
  if (!read) {
    if (LeadsOutside(read.error())) {
      folder.leadsOutside = true;
    } else if (read.error().kind == ErrorKind::TooLarge) {
      if (folder.refused) folder.refused = Error::Malformed("'" + DisplayText(relative) + "' is too large");
    } else {
      folder.systemCode = read.error().systemCode;
      if (err) *err = "cannot be read";
    }
    return false;
  }
  folder.systemCode = 0;
  folder.budget -= out->size();
  RecordInput(*folder.run, path);
  return true;
}

bool WriteWholeFile(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Images are never decoded: only their names are used.
bool KeepImageName(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                   void*) {
  return true;
}

// One accessor's elements, read with every offset checked against its
// buffer view and buffer, sparse substitutions applied. Views compressed by
// meshopt are those the scene keeps decoded (views), or else decoded when
// first read, from the decoding's allowance. What it allocates for the
// elements is taken from the decoding's allowance first.
class AccessorReader {
public:
  AccessorReader(const tinygltf::Model& model, const GltfBufferBytes& buffers, MeshoptViews* views,
                 std::size_t byteBudget, DecodeAllowance& allowance)
      : model_(model), buffers_(buffers), views_(views), budget_(byteBudget), allowance_(allowance) {}

  // Reads accessor index as count x components values. Fails saying why.
  Outcome Read(int index, int components, std::vector<double>& values) {
    values.clear();
    const unsigned char* data = nullptr;
    std::size_t stride = 0;
    int size = 0;
    if (Outcome checked = Check(index, components, data, stride, size); !checked) return checked;
    const tinygltf::Accessor& a = model_.accessors[std::size_t(index)];
    if (!allowance_.Take((long double)a.count * components, sizeof(double))) return TooMuch(index);
    values.assign(a.count * std::size_t(components), 0.0);
    if (data)
      for (std::size_t i = 0; i < a.count; ++i)
        for (int c = 0; c < components; ++c)
          values[i * std::size_t(components) + std::size_t(c)] =
              Component(data + i * stride + std::size_t(c) * std::size_t(size), a.componentType, a.normalized);
    if (a.sparse.isSparse && !ApplySparse(a, components, size, values)) {
      values.clear();
      return Error::Malformed("accessor " + FormatInt(index) + " has sparse values that cannot be read");
    }
    return {};
  }

  // Whether an accessor exists and is sparse: a sparse one is read into
  // values (Read) before its substitutions apply; any other is decoded
  // element by element (ForEach).
  bool IsSparse(int index) const {
    return index >= 0 && std::size_t(index) < model_.accessors.size() &&
           model_.accessors[std::size_t(index)].sparse.isSparse;
  }

  // The checks of Read for an accessor that is not sparse, then
  // visit(element) with each element's components, decoded straight from
  // its buffer (zeros without a buffer view).
  template <typename Visit>
  Outcome ForEach(int index, int components, Visit visit) {
    const unsigned char* data = nullptr;
    std::size_t stride = 0;
    int size = 0;
    if (Outcome checked = Check(index, components, data, stride, size); !checked) return checked;
    const tinygltf::Accessor& a = model_.accessors[std::size_t(index)];
    double element[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < a.count; ++i) {
      if (data)
        for (int c = 0; c < components; ++c)
          element[c] = Component(data + i * stride + std::size_t(c) * std::size_t(size), a.componentType, a.normalized);
      visit(static_cast<const double*>(element));
    }
    return {};
  }

  // Reads an accessor of vertex indexes as whole numbers.
  Outcome ReadIndexes(int index, std::vector<std::uint32_t>& out) {
    if (!IsSparse(index)) {
      const unsigned char* data = nullptr;
      std::size_t stride = 0;
      int size = 0;
      if (Outcome checked = Check(index, 1, data, stride, size); !checked) return checked;
      if (Outcome holds = HoldsIndexes(index); !holds) return holds;
      const tinygltf::Accessor& a = model_.accessors[std::size_t(index)];
      if (!allowance_.Take(a.count, sizeof(std::uint32_t))) return TooMuch(index);
      out.resize(a.count);
      for (std::size_t i = 0; i < a.count; ++i)
        out[i] = data ? std::uint32_t(Component(data + i * stride, a.componentType, a.normalized)) : 0;
      return {};
    }
    std::vector<double> values;
    if (Outcome read = Read(index, 1, values); !read) return read;
    if (Outcome holds = HoldsIndexes(index); !holds) return holds;
    if (!allowance_.Take(values.size(), sizeof(std::uint32_t))) return TooMuch(index);
    out.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = std::uint32_t(values[i]);
    return {};
  }

private:
  static Error TooMuch(int index) {
    return Error::Malformed("accessor " + FormatInt(index) + " decodes to more bytes than the scene's files allow");
  }

  // Fails unless an accessor that exists holds vertex indexes.
  Outcome HoldsIndexes(int index) const {
    const int type = model_.accessors[std::size_t(index)].componentType;
    if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
        type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      return {};
    return Error::Malformed("accessor " + FormatInt(index) + " holds no vertex indexes");
  }

  // What Read and ForEach check before they decode: data and stride of the elements,
  // null without a buffer view; size of a component.
  Outcome Check(int index, int components, const unsigned char*& data, std::size_t& stride, int& size) {
    data = nullptr;
    if (index < 0 || std::size_t(index) >= model_.accessors.size()) {
      return Error::Malformed("accessor " + FormatInt(index) + " does not exist");
    }
    const tinygltf::Accessor& a = model_.accessors[std::size_t(index)];
    const std::string self = "accessor " + FormatInt(index);
    if (tinygltf::GetNumComponentsInType(std::uint32_t(a.type)) != components) {
      return Error::Malformed(self + " has the wrong type");
    }
    size = ComponentSize(a.componentType);
    if (size == 0) {
      return Error::Malformed(self + " has an unknown component type");
    }
    if (a.count > (IsCompressedView(a.bufferView) ? budget_ * kMaxExpansion : budget_)) {
      return Error::Malformed(self + " counts more elements than the files hold");
    }
    const std::size_t elementSize = std::size_t(size) * std::size_t(components);
    stride = elementSize;
    if (a.bufferView >= 0 && !Span(a.bufferView, a.byteOffset, a.count, elementSize, &stride, data))
      return viewDecoded_ ? Outcome(Error::Malformed(self + " reaches past its buffer")) : viewDecoded_;
    return {};
  }

  static int ComponentSize(int type) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_BYTE:
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
      case TINYGLTF_COMPONENT_TYPE_SHORT:
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
      default: return 0;
    }
  }

  static double Component(const unsigned char* p, int type, bool normalized) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const double v = double(static_cast<std::int8_t>(p[0]));
        return normalized ? std::max(v / 127.0, -1.0) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
        const double v = double(p[0]);
        return normalized ? v / 255.0 : v;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        const std::int16_t s = LoadI16LE(p);
        return normalized ? std::max(double(s) / 32767.0, -1.0) : double(s);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        const std::uint16_t s = LoadU16LE(p);
        return normalized ? double(s) / 65535.0 : double(s);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        const std::uint32_t u = LoadU32LE(p);
        return normalized ? double(u) / 4294967295.0 : double(u);
      }
      default: return double(LoadF32LE(p));
    }
  }

  bool IsCompressedView(int viewIndex) const {
    return viewIndex >= 0 && std::size_t(viewIndex) < model_.bufferViews.size() &&
           IsMeshoptView(model_.bufferViews[std::size_t(viewIndex)]);
  }

  // The bytes of a view: those of its buffer, or what its meshopt stream
  // decodes to (why it cannot be decoded in viewDecoded_).
  const unsigned char* ViewBytes(int viewIndex) {
    const tinygltf::BufferView& view = model_.bufferViews[std::size_t(viewIndex)];
    if (IsMeshoptView(view) && views_) return views_->Bytes(model_, buffers_, viewIndex, viewDecoded_);
    if (IsMeshoptView(view)) {
      auto found = decoded_.find(viewIndex);
      if (found == decoded_.end()) {
        std::vector<unsigned char> bytes;
        if (Outcome decoded = DecodeMeshoptView(model_, buffers_, viewIndex, allowance_, bytes); !decoded) {
          viewDecoded_ = std::move(decoded);
          return nullptr;
        }
        found = decoded_.emplace(viewIndex, std::move(bytes)).first;
      }
      return found->second.data();
    }
    if (view.buffer < 0 || std::size_t(view.buffer) >= buffers_.size()) return nullptr;
    const std::span<const unsigned char> buffer = buffers_[std::size_t(view.buffer)];
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) return nullptr;
    return buffer.data() + view.byteOffset;
  }

  // The bytes of count elements of elementSize at offset in a buffer view,
  // with the view's stride (when stride is given) or tightly packed.
  bool Span(int viewIndex, std::size_t offset, std::size_t count, std::size_t elementSize, std::size_t* stride,
            const unsigned char*& data) {
    if (viewIndex < 0 || std::size_t(viewIndex) >= model_.bufferViews.size()) return false;
    const tinygltf::BufferView& view = model_.bufferViews[std::size_t(viewIndex)];
    const unsigned char* bytes = ViewBytes(viewIndex);
    if (!bytes) return false;
    std::size_t step = elementSize;
    if (stride && view.byteStride != 0) {
      if (view.byteStride < elementSize) return false;
      step = view.byteStride;
    }
    if (stride) *stride = step;
    if (offset > view.byteLength) return false;
    const std::size_t room = view.byteLength - offset;
    if (count > 0) {
      // (count - 1) * step + elementSize <= room, without overflow.
      if (elementSize > room || (count - 1) > (room - elementSize) / step) return false;
    }
    data = bytes + offset;
    return true;
  }

  bool ApplySparse(const tinygltf::Accessor& a, int components, int size, std::vector<double>& values) {
    const auto& sparse = a.sparse;
    if (sparse.count < 0 || std::size_t(sparse.count) > a.count || sparse.indices.byteOffset < 0 ||
        sparse.values.byteOffset < 0)
      return false;
    const std::size_t count = std::size_t(sparse.count);
    const int indexSize = ComponentSize(sparse.indices.componentType);
    if (indexSize == 0 || sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
        sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_SHORT ||
        sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
      return false;
    const std::size_t elementSize = std::size_t(size) * std::size_t(components);
    const unsigned char* indexes = nullptr;
    const unsigned char* data = nullptr;
    if (!Span(sparse.indices.bufferView, std::size_t(sparse.indices.byteOffset), count, std::size_t(indexSize), nullptr,
              indexes) ||
        !Span(sparse.values.bufferView, std::size_t(sparse.values.byteOffset), count, elementSize, nullptr, data))
      return false;
    for (std::size_t i = 0; i < count; ++i) {
      const double at = Component(indexes + i * std::size_t(indexSize), sparse.indices.componentType, false);
      if (!(at < double(a.count))) return false;
      const std::size_t element = std::size_t(at);
      for (int c = 0; c < components; ++c)
        values[element * std::size_t(components) + std::size_t(c)] =
            Component(data + i * elementSize + std::size_t(c) * std::size_t(size), a.componentType, a.normalized);
    }
    return true;
  }

  const tinygltf::Model& model_;
  const GltfBufferBytes& buffers_;
  MeshoptViews* views_;  // null when each decoding decodes its own
  std::size_t budget_;
  DecodeAllowance& allowance_;
  std::map<int, std::vector<unsigned char>> decoded_;  // meshopt views by index
  Outcome viewDecoded_;                                // the last meshopt view that could not be decoded
};

// The attribute of the texture coordinates Brix reads: set 0, unless the
// base colour texture's transform names another.
std::string TexCoordName(const tinygltf::Model& model, const tinygltf::Primitive& primitive) {
  return "TEXCOORD_" + FormatInt(BaseColourTransform(model, primitive.material).texCoord);
}

std::string MaterialName(const tinygltf::Model& model, int index) {
  if (index < 0 || std::size_t(index) >= model.materials.size()) return {};
  return model.materials[std::size_t(index)].name;
}

// One mesh instance: the mesh of a node, in world space; with a skin
// (skin not negative), its skinned primitives in the skin's bind pose.
Outcome DecodeMesh(const tinygltf::Model& model, const GltfBufferBytes& buffers, MeshoptViews* views,
                   const tinygltf::Mesh& mesh, const Matrix& world, int skin, const gltf::NodeGlobals& globals,
                   double unitScale, std::size_t byteBudget, DecodeAllowance& allowance, SourceMesh& out) {
  AccessorReader reader(model, buffers, views, byteBudget, allowance);
  for (const tinygltf::Primitive& primitive : mesh.primitives)
    if (HoldsTriangles(primitive.mode)) {
      out.materialName = MaterialName(model, primitive.material);
      break;
    }
  if (Outcome names = CheckSceneNames(out); !names) return names;
  std::size_t total = 0, triangles = 0;
  bool anyTexCoords = false;
  std::vector<const tinygltf::Primitive*> used;
  for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
    const tinygltf::Primitive& primitive = mesh.primitives[p];
    if (!HoldsTriangles(primitive.mode)) continue;  // noted at opening
    auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) return Error::Malformed("primitive " + Num(p) + " has no positions");
    if (position->second < 0 || std::size_t(position->second) >= model.accessors.size())
      return Error::Malformed("accessor " + FormatInt(position->second) + " does not exist");
    const std::size_t count = model.accessors[std::size_t(position->second)].count;
    total += count;
    if (total > kMaxMeshVertices) return VertexCountError(total);
    // Counted before any index is read, so that no mesh reads more.
    if (primitive.indices >= 0 && std::size_t(primitive.indices) < model.accessors.size())
      triangles += gltf::TriangleCount(primitive.mode, model.accessors[std::size_t(primitive.indices)].count);
    else if (primitive.indices < 0) triangles += gltf::TriangleCount(primitive.mode, count);
    if (triangles > kMaxMeshTriangles) return TriangleCountError(triangles);
    anyTexCoords = anyTexCoords || primitive.attributes.count(TexCoordName(model, primitive)) > 0;
    used.push_back(&primitive);
  }

  // Morph targets only where every primitive used has as many, as glTF
  // asks; named by the mesh's extras.targetNames where it names each.
  std::size_t targetCount = used.empty() ? 0 : used.front()->targets.size();
  for (const tinygltf::Primitive* primitive : used)
    if (primitive->targets.size() != targetCount) targetCount = 0;
  // Their positions are kept for every vertex, and their offsets read as
  // doubles: a mesh keeps none when they cost more than the decoding may
  // allocate (targets may share accessors or have none, so that the files
  // need not hold them), and memory stays a fixed multiple of the input.
  constexpr std::size_t kTargetVertexBytes = sizeof(Vector3) + 3 * sizeof(double);
  if (targetCount > kMaxMorphTargets ||
      !allowance.Take((long double)targetCount * std::max<std::size_t>(total, 1), kTargetVertexBytes))
    targetCount = 0;
  out.morphTargets.resize(targetCount);
  const tinygltf::Value& names = mesh.extras.Get("targetNames");
  for (std::size_t t = 0; t < targetCount; ++t) {
    const bool named = names.IsArray() && names.ArrayLen() == targetCount && names.Get(int(t)).IsString();
    // A name's bytes that were no UTF-8 come back from their "\xHH".
    out.morphTargets[t].name = named ? Utf8Unescaped(names.Get(int(t)).Get<std::string>()) : "target " + Num(t);
  }

  const bool mirrored = Determinant3(world) < 0;
  std::vector<std::uint32_t> corners;
  const gltf::ReadAccessor read = [&reader](int index, int components, std::vector<double>& values) {
    return reader.Read(index, components, values);
  };
  std::vector<Matrix> joints, bindPose;
  const std::string tooMuch = "its skin decodes to more bytes than the scene's files allow";
  if (skin >= 0) {
    if (std::size_t(skin) < model.skins.size() && !allowance.Take(model.skins[std::size_t(skin)].joints.size(), sizeof(Matrix)))
      return Error::Malformed(tooMuch);
    if (Outcome matrices = gltf::JointMatrices(model, skin, globals, read, joints); !matrices) return matrices;
  }
  for (const tinygltf::Primitive* primitive : used) {
    const std::uint32_t base = std::uint32_t(out.vertices.size());
    const TexCoordTransform transform = BaseColourTransform(model, primitive->material);
    const std::string uvName = "TEXCOORD_" + FormatInt(transform.texCoord);
    std::vector<double> positions, uvs;
    // A Draco primitive decodes its positions, indexes and (when the
    // extension lists them) texture coordinates from its stream.
    DracoPrimitive draco;
    const bool compressed = HasDraco(*primitive);
    if (compressed) {
      const tinygltf::Value& map = primitive->extensions.at("KHR_draco_mesh_compression").Get("attributes");
      const std::string dracoUvs = anyTexCoords && map.IsObject() && map.Has(uvName) ? uvName : std::string();
      if (Outcome decoded = DecodeDracoPrimitive(model, buffers, *primitive, dracoUvs, allowance, draco);
          !decoded)
        return decoded;
      positions = std::move(draco.positions);
      uvs = std::move(draco.texCoords);
    }
    const int positionIndex = primitive->attributes.at("POSITION");
    const bool skinned = skin >= 0 && gltf::IsSkinned(*primitive);
    // Positions are decoded straight into the mesh, where no sparse
    // accessor, skin or morph target needs them all first.
    const bool direct = !compressed && !skinned && targetCount == 0 && !reader.IsSparse(positionIndex);
    if (!compressed && !direct)
      if (Outcome got = reader.Read(positionIndex, 3, positions); !got) return got;
    if (direct) {
      out.vertices.reserve(out.vertices.size() + model.accessors[std::size_t(positionIndex)].count);
      Outcome decoded = reader.ForEach(positionIndex, 3, [&](const double* p) {
        const double x = p[0], y = p[1], z = p[2];
        const double wx = Transformed(world, 0, x, y, z) * unitScale;
        const double wy = Transformed(world, 1, x, y, z) * unitScale;
        const double wz = Transformed(world, 2, x, y, z) * unitScale;
        out.vertices.push_back({float(wx), float(0.0 - wz), float(wy)});  // y up to z up
      });
      if (!decoded) return decoded;
    }
    const std::size_t count = direct ? out.vertices.size() - base : positions.size() / 3;
    // Each target's offsets (zero where it has no positions), as many as
    // the primitive has vertices.
    std::vector<std::vector<double>> offsets(targetCount);
    for (std::size_t t = 0; t < targetCount; ++t) {
      auto moved = primitive->targets[t].find("POSITION");
      if (moved == primitive->targets[t].end()) {
        offsets[t].assign(3 * count, 0.0);
        continue;
      }
      if (moved->second >= 0 && std::size_t(moved->second) < model.accessors.size() &&
          model.accessors[std::size_t(moved->second)].count != count)
        return Error::Malformed("morph target " + Num(t) + " does not have one position per vertex");
      if (Outcome got = reader.Read(moved->second, 3, offsets[t]); !got) return got;
    }
    // Each vertex of a skinned primitive has a matrix of its own.
    bindPose.clear();
    // A matrix and a sum of weights per vertex.
    if (skinned && !allowance.Take(count, sizeof(Matrix) + sizeof(double))) return Error::Malformed(tooMuch);
    if (skinned)
      if (Outcome matrices = gltf::BindPoseMatrices(model, *primitive, joints, world, count, base, read, bindPose);
          !matrices)
        return matrices;
    for (std::size_t i = 0; i < (direct ? 0 : count); ++i) {
      const Matrix& place = bindPose.empty() ? world : bindPose[i];
      const double x = positions[3 * i], y = positions[3 * i + 1], z = positions[3 * i + 2];
      const double wx = Transformed(place, 0, x, y, z) * unitScale;
      const double wy = Transformed(place, 1, x, y, z) * unitScale;
      const double wz = Transformed(place, 2, x, y, z) * unitScale;
      // y up to z up.
      out.vertices.push_back({float(wx), float(0.0 - wz), float(wy)});
      for (std::size_t t = 0; t < targetCount; ++t) {
        const double mx = x + offsets[t][3 * i], my = y + offsets[t][3 * i + 1], mz = z + offsets[t][3 * i + 2];
        out.morphTargets[t].vertices.push_back({float(Transformed(place, 0, mx, my, mz) * unitScale),
                                                float(0.0 - Transformed(place, 2, mx, my, mz) * unitScale),
                                                float(Transformed(place, 1, mx, my, mz) * unitScale)});
      }
    }
    if (anyTexCoords) {
      bool uvsDecoded = false;  // straight into the mesh
      auto uv = primitive->attributes.find(uvName);
      if (uvs.empty() && uv != primitive->attributes.end()) {
        // Compared before anything is read, so that no count reads more.
        if (uv->second >= 0 && std::size_t(uv->second) < model.accessors.size() &&
            model.accessors[std::size_t(uv->second)].count != count)
          return Error::Malformed("primitive texture coordinates are not one per vertex");
        if (!reader.IsSparse(uv->second)) {
          out.texCoords.reserve(out.texCoords.size() + count);
          Outcome decoded = reader.ForEach(uv->second, 2, [&](const double* t) {
            double u = t[0], v = t[1];
            if (transform.any) Apply(transform, u, v);
            out.texCoords.push_back({float(u), float(1.0 - v)});
          });
          if (!decoded) return decoded;
          uvsDecoded = true;
        } else if (Outcome got = reader.Read(uv->second, 2, uvs); !got) {
          return got;
        }
      }
      if (!uvsDecoded) {
        if (transform.any)
          for (std::size_t i = 0; i + 1 < uvs.size(); i += 2) Apply(transform, uvs[i], uvs[i + 1]);
        for (std::size_t i = 0; i < count; ++i)
          out.texCoords.push_back(uvs.empty() ? TexCoord{0, 1}
                                              : TexCoord{float(uvs[2 * i]), float(1.0 - uvs[2 * i + 1])});
      }
    }
    std::vector<std::uint32_t> indexes;
    if (compressed) {
      indexes = std::move(draco.indexes);
    } else if (primitive->indices >= 0) {
      if (Outcome got = reader.ReadIndexes(primitive->indices, indexes); !got) return got;
    } else {
      for (std::size_t i = 0; i < count; ++i) indexes.push_back(std::uint32_t(i));
    }
    // A triangle list is its own corners.
    const bool list = primitive->mode == TINYGLTF_MODE_TRIANGLES;
    const std::vector<std::uint32_t> strips =
        list ? std::vector<std::uint32_t>() : gltf::TriangleCorners(primitive->mode, indexes);
    const std::vector<std::uint32_t>& listed = list ? indexes : strips;
    const std::size_t listedCount = list ? indexes.size() / 3 * 3 : listed.size();
    corners.reserve(corners.size() + listedCount);
    for (std::size_t i = 0; i + 2 < listedCount; i += 3) {
      // The corner order that keeps a triangle's front under a mirroring
      // transform (in a bind pose, that of its first corner).
      const bool flip = bindPose.empty() || listed[i] >= count ? mirrored : Determinant3(bindPose[listed[i]]) < 0;
      const std::uint32_t a = listed[i], b = listed[i + (flip ? 2 : 1)], c = listed[i + (flip ? 1 : 2)];
      for (std::uint32_t k : {a, b, c}) {
        if (k >= count)
          return Error::Malformed("face " + Num(corners.size() / 3) + " uses vertex " +
                                  FormatInt(std::int64_t(base) + k) + " of " + Num(total));
        corners.push_back(base + k);
      }
    }
  }
  return FinishMesh(out, corners);
}

// The texture map name of an image URI: the name as it stands for a file
// in the scene's folder or below, else only its file name (what follows its
// last separator or drive colon, without a query or fragment). Images are
// never read, so a name elsewhere is harmless.
std::string ImageFileName(const std::string& uri) {
  const std::string decoded = PercentDecoded(uri);
  if (IsLocalFileName(uri) && IsLocalFileName(decoded)) return decoded;
  std::string path = PercentDecoded(std::string_view(uri).substr(0, uri.find_first_of("?#")));
  const std::size_t slash = path.find_last_of("/\\:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void DecodeMaterials(const tinygltf::Model& model, DecodedScene& scene) {
  for (const tinygltf::Material& m : model.materials) {
    SourceMaterial material;
    material.name = m.name;
    const std::vector<double>& factor = m.pbrMetallicRoughness.baseColorFactor;
    for (std::size_t k = 0; k < 3; ++k) material.diffuse[k] = k < factor.size() ? ColourComponent(factor[k]) : 1.0f;
    const int texture = m.pbrMetallicRoughness.baseColorTexture.index;
    if (texture >= 0 && std::size_t(texture) < model.textures.size()) {
      const int source = model.textures[std::size_t(texture)].source;
      if (source >= 0 && std::size_t(source) < model.images.size()) {
        const std::string& uri = model.images[std::size_t(source)].uri;
        // An embedded image has no file name.
        if (!uri.empty() && uri.compare(0, 5, "data:") != 0) material.textureMap = ImageFileName(uri);
      }
    }
    scene.materials.push_back(std::move(material));
  }
}

// The nodes of the default scene depth first, each with its world matrix
// and the nearest named ancestor's name.
// What a mesh fetched from the scene is made of, kept from opening to
// closing: the model with its buffers, and each mesh's node placement.
struct GltfMeshes {
  struct Placed {
    int mesh;
    Matrix world;
    int skin;  // -1 for none
  };
  tinygltf::Model model;
  FileBytes file;                // the scene file's bytes, while a buffer lies in them
  std::string rewritten;         // the same for a rewritten .glb
  std::vector<FileBytes> files;  // by buffer: the buffer files Brix read
  GltfBufferBytes buffers;       // by buffer: its bytes, wherever they are held
  std::vector<Placed> placed;  // by mesh index of the scene
  gltf::NodeGlobals globals;   // of every node, when a placed mesh has a skin
  double unitScale = 1;
  std::size_t byteBudget = 0;          // the bytes of the scene's files
  std::unique_ptr<MeshoptViews> views;       // the meshopt views kept decoded, or null
  std::unique_ptr<MeshDecodings> decodings;  // what decoding the placed meshes may allocate
};

// Notes each placed mesh with a skin whose skinned primitives have vertices
// without weights. A primitive that cannot be read counts none here: the
// mesh's decoding says why it fails.
void NoteWeightlessVertices(GltfMeshes& meshes, DecodedScene& scene) {
  const tinygltf::Model& model = meshes.model;
  constexpr std::size_t kNotCounted = std::size_t(-1);
  std::vector<std::size_t> counts(model.meshes.size(), kNotCounted);  // by glTF mesh
  for (std::size_t i = 0; i < meshes.placed.size() && i < scene.meshes.size(); ++i) {
    const GltfMeshes::Placed& placed = meshes.placed[i];
    if (placed.skin < 0 || placed.mesh < 0 || std::size_t(placed.mesh) >= model.meshes.size()) continue;
    std::size_t& count = counts[std::size_t(placed.mesh)];
    if (count == kNotCounted) {
      count = 0;
      const Outcome counted = meshes.decodings->Run([&](DecodeAllowance& allowance) -> Outcome {
        count = 0;
        AccessorReader reader(model, meshes.buffers, meshes.views.get(), meshes.byteBudget, allowance);
        const gltf::ReadAccessor read = [&reader](int index, int components, std::vector<double>& values) {
          return reader.Read(index, components, values);
        };
        for (const tinygltf::Primitive& primitive : model.meshes[std::size_t(placed.mesh)].primitives) {
          std::size_t weightless = 0;
          if (HoldsTriangles(primitive.mode) && gltf::IsSkinned(primitive) &&
              gltf::WeightlessVertices(model, primitive, read, weightless))
            count += weightless;
        }
        return {};
      });
      if (!counted) count = 0;
    }
    if (count > 0) scene.notes.push_back({SceneNote::Kind::WeightlessVertices, scene.meshes[i].mesh.name, {}, count});
  }
}

Outcome DecodeNodes(const tinygltf::Model& model, DecodedScene& scene, std::vector<GltfMeshes::Placed>& placed) {
  std::vector<int> roots;
  if (!model.scenes.empty()) {
    const std::size_t chosen = model.defaultScene >= 0 ? std::size_t(model.defaultScene) : 0;
    if (chosen >= model.scenes.size()) {
      return Error::Malformed("its default scene does not exist");
    }
    roots = model.scenes[chosen].nodes;
  } else {
    // No scene: every node that is no other node's child.
    std::vector<bool> child(model.nodes.size(), false);
    for (const tinygltf::Node& node : model.nodes)
      for (int c : node.children)
        if (c >= 0 && std::size_t(c) < child.size()) child[std::size_t(c)] = true;
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
      if (!child[i]) roots.push_back(int(i));
  }

  struct Visit {
    int node;
    Matrix parentWorld;
    std::string parentName;
    std::size_t parentNode = NodeLink::kNoIndex;  // index into scene.nodes
  };
  std::vector<bool> seen(model.nodes.size(), false);
  std::vector<Visit> stack;
  for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.push_back({*r, kIdentity, {}});
  while (!stack.empty()) {
    Visit visit = std::move(stack.back());
    stack.pop_back();
    if (visit.node < 0 || std::size_t(visit.node) >= model.nodes.size()) {
      return Error::Malformed("node " + FormatInt(visit.node) + " does not exist");
    }
    if (seen[std::size_t(visit.node)]) {
      return Error::Malformed("node " + FormatInt(visit.node) + " is reached twice");
    }
    seen[std::size_t(visit.node)] = true;
    const tinygltf::Node& node = model.nodes[std::size_t(visit.node)];
    const Matrix world = Multiply(visit.parentWorld, LocalMatrix(node));
    const tinygltf::Mesh* mesh = nullptr;
    if (node.mesh >= 0) {
      if (std::size_t(node.mesh) >= model.meshes.size()) {
        return Error::Malformed("mesh " + FormatInt(node.mesh) + " does not exist");
      }
      mesh = &model.meshes[std::size_t(node.mesh)];
    }
    std::string name = node.name.empty() && mesh ? mesh->name : node.name;
    const bool object = node.camera < 0 && node.extensions.count("KHR_lights_punctual") == 0;
    // A node placing a mesh is listed even unnamed: its mesh is given a name.
    const bool listed = object && (!name.empty() || mesh);
    if (listed) {
      scene.nodes.push_back({name, visit.parentName});
      scene.nodeLinks.push_back({mesh ? scene.meshes.size() : NodeLink::kNoIndex, visit.parentNode});
    }
    if (mesh) {
      for (std::size_t p = 0; p < mesh->primitives.size(); ++p)
        if (!HoldsTriangles(mesh->primitives[p].mode))
          scene.notes.push_back({SceneNote::Kind::PrimitiveLeftOut, name, {}, p});
      DecodedMesh decoded;
      decoded.mesh.name = name;
      scene.meshes.push_back(std::move(decoded));
      placed.push_back({node.mesh, world, node.skin});
    }
    const std::string& childParent = listed ? name : visit.parentName;
    const std::size_t childParentNode = listed ? scene.nodes.size() - 1 : visit.parentNode;
    for (auto c = node.children.rbegin(); c != node.children.rend(); ++c)
      stack.push_back({*c, world, childParent, childParentNode});
  }
  return {};
}

}  // namespace

namespace {

// Fails where the file is no glTF of the form it was taken for, as its
// first bytes tell.
Outcome CheckStart(std::string_view bytes, bool binary) {
  if (bytes.empty()) return Error::Malformed("it is empty");
  if (binary) {
    if (bytes.substr(0, 4) != "glTF") return Error::Malformed("it is no glTF binary (it does not start with \"glTF\")");
    if (bytes.size() < 20) return Error::Malformed("it is too short for a glTF binary");
    const std::uint32_t version = LoadU32LE(bytes.data() + 4);
    if (version == 1) return Error::Malformed("it is a glTF 1.0 binary, which Brix does not read: save it as glTF 2.0");
    if (version != 2)
      return Error::Malformed("it is a glTF binary of version " + FormatInt(version) +
                              ", which Brix does not read: save it as glTF 2.0");
    if (bytes.substr(16, 4) != "JSON") return Error::Malformed("its first chunk is no JSON chunk");
    if (LoadU32LE(bytes.data() + 12) > bytes.size() - 20)
      return Error::Malformed("its JSON chunk reaches past the file's end");
    // So must a binary chunk after it (tinygltf would read up to 8 bytes
    // beyond the file's end for one that does not).
    const std::size_t jsonEnd = 20 + std::size_t(LoadU32LE(bytes.data() + 12));
    if (bytes.size() - jsonEnd >= 8 && LoadU32LE(bytes.data() + jsonEnd) > bytes.size() - jsonEnd - 8)
      return Error::Malformed("its binary chunk reaches past the file's end");
    return {};
  }
  std::string_view text = bytes;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return Error::Malformed("it is empty");
  if (text[first] != '{') return Error::Malformed("it is no glTF JSON (it does not start with \"{\")");
  return {};
}

// Why tinygltf failed, when a buffer's file or data did (none when it
// cannot tell): model holds the buffers read before the one that failed,
// systemCode why its file could not be opened or read, if the system said.
std::optional<Error> BufferError(const std::string& err, const tinygltf::Model& model, const GltfOutline& outline,
                                 bool leadsOutside, int systemCode) {
  const std::size_t index = model.buffers.size();
  if (index >= outline.bufferUris.size()) return std::nullopt;
  const std::string buffer = "buffer " + Num(index) + " '" + DisplayText(outline.bufferUris[index]) + "'";
  // Buffers are loaded before images: the refused file is this buffer's.
  if (leadsOutside) return Error::Malformed(buffer + " leads outside the scene's folder");
  if (err.find("File not found") != std::string::npos || err.find("File read error") != std::string::npos) {
    // The system's reason where it is other than a missing file (too many
    // open files, no permission).
    if (systemCode != 0 && systemCode != platform::ErrorCode(platform::SystemError::NotFound))
      return Error::Malformed(buffer + " cannot be read: " + ErrorText(Error::System(ErrorKind::CannotRead, {}, systemCode)));
    return Error::Malformed(buffer + " is missing or cannot be read");
  }
  if (err.find("File is empty") != std::string::npos || err.find("File size mismatch") != std::string::npos)
    return Error::Malformed(buffer + " does not hold the bytes its byteLength says");
  if (err.find("Failed to decode 'uri'") != std::string::npos)
    return Error::Malformed("buffer " + Num(index) + "'s data URI cannot be decoded");
  return std::nullopt;
}

// Reads the planned buffer files (same folder, bound and refusals as
// tinygltf's reads through the callbacks) into files, by buffer. False when
// one cannot be read or holds other than its byteLength: tinygltf then
// reads the scene and says why.
bool ReadBufferFiles(const GltfBufferPlan& plan, const SceneFolder& folder, std::vector<FileBytes>& files) {
  files.clear();
  files.resize(plan.buffers.size());
  std::size_t budget = folder.budget;
  for (std::size_t i = 0; i < plan.buffers.size(); ++i) {
    const GltfBufferPlan::Held& buffer = plan.buffers[i];
    if (buffer.source != GltfBufferPlan::Source::File) continue;
    Result<FileBytes> read =
        ReadFileBytesBeneath(folder.directory, buffer.file, budget, folder.linked, folder.run->workers);
    if (!read || read.value().size != buffer.length) {
      files.clear();
      return false;
    }
    files[i] = std::move(read).value();
    budget -= files[i].size;
  }
  return true;
}

bool LoadWithTinygltf(std::string_view bytes, bool binary, SceneFolder& folder, tinygltf::Model& model,
                      std::string& err, std::string& warn) {
  tinygltf::FsCallbacks fs{&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &folder};
  try {
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks(fs);
    loader.SetImageLoader(&KeepImageName, nullptr);
    return binary
               ? loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                             static_cast<unsigned int>(bytes.size()), folder.directory)
               : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()),
                                            folder.directory);
  } catch (const std::exception&) {
    return false;
  }
}

// Fails saying why the scene cannot be read (without the file).
Outcome ReadGltf(const RunContext& run, const std::string& path, FileBytes file, bool binary, DecodedScene& scene) {
  scene = DecodedScene{};
  auto meshes = std::make_shared<GltfMeshes>();
  meshes->file = std::move(file);
  std::string_view bytes = meshes->file.view();
  const std::size_t fileSize = bytes.size();
  if (Outcome start = CheckStart(bytes, binary); !start) return start;
  const std::string_view json = binary ? GlbJson(bytes) : bytes;
  if (!JsonDepthWithin(json, kMaxJsonDepth))
    return Error::Malformed("its JSON is nested deeper than " + FormatInt(kMaxJsonDepth) + " levels");
  if (bytes.size() > std::numeric_limits<unsigned int>::max()) return Error::Malformed("it is too large");
  GltfOutline outline;
  long double objectsCost = 0;  // of what the document holds, as counted
  try {
    if (Outcome counts = CheckGltfCounts(json, fileSize, &objectsCost); !counts) return counts;
    if (Outcome document = CheckGltfDocument(json, outline); !document) return document;
  } catch (const std::bad_alloc&) {
    return Error::OutOfMemory();
  }
  if (RewriteCompressedGltf(bytes, binary, meshes->rewritten)) bytes = meshes->rewritten;
  if (bytes.size() > std::numeric_limits<unsigned int>::max()) return Error::Malformed("it is too large");
  SceneFolder folder;
  folder.directory = DirectoryOf(path);
  folder.linked = LinkedFolderOf(path);
  folder.run = &run;
  tinygltf::Model model;
  std::string err, warn;
  // Buffers held by Brix when it can vouch for them; else, or when tinygltf
  // refuses the document so planned, tinygltf reads the file as it stands
  // and says why it cannot.
  GltfBufferPlan plan;
  bool held = PlanGltfBuffers(bytes, binary, plan) && ReadBufferFiles(plan, folder, meshes->files);
  if (held) {
    SceneFolder none = folder;
    none.readNone = true;
    held =
        LoadWithTinygltf(plan.document, binary, none, model, err, warn) && model.buffers.size() == plan.buffers.size();
    if (!held) {
      model = tinygltf::Model{};
      err.clear();
      warn.clear();
      meshes->files.clear();
    }
  }
  const bool loaded = held || LoadWithTinygltf(bytes, binary, folder, model, err, warn);
  if (!loaded) {
    if (!folder.refused) return folder.refused;
    if (std::optional<Error> buffer = BufferError(err, model, outline, folder.leadsOutside, folder.systemCode))
      return *buffer;
    return Error::Malformed(binary ? "it is no readable glTF binary" : "it is no readable glTF file");
  }

  meshes->unitScale = run.scene.unitScale;
  meshes->byteBudget = fileSize;
  bool inPlace = false;
  if (held) {
    for (std::size_t i = 0; i < plan.buffers.size(); ++i) {
      const GltfBufferPlan::Held& buffer = plan.buffers[i];
      if (buffer.source == GltfBufferPlan::Source::File) RecordInput(run, folder.directory + buffer.file);
      inPlace = inPlace || buffer.source == GltfBufferPlan::Source::Binary;
    }
  }
  if (!inPlace) {
    meshes->file = FileBytes{};
    std::string().swap(meshes->rewritten);
  }
  try {
    DecodeMaterials(model, scene);
    if (Outcome nodes = DecodeNodes(model, scene, meshes->placed); !nodes) {
      scene = DecodedScene{};
      return nodes;
    }
    if (std::any_of(meshes->placed.begin(), meshes->placed.end(), [](const auto& p) { return p.skin >= 0; }))
      meshes->globals = gltf::GlobalTransforms(model);
    NameDecodedMeshes(path, scene);
  } catch (const std::bad_alloc&) {
    scene = DecodedScene{};
    return Error::OutOfMemory();
  }
  meshes->model = std::move(model);
  for (std::size_t i = 0; i < meshes->model.buffers.size(); ++i) {
    std::span<const unsigned char> data(meshes->model.buffers[i].data);
    const GltfBufferPlan::Source source = held ? plan.buffers[i].source : GltfBufferPlan::Source::Tinygltf;
    if (source == GltfBufferPlan::Source::Binary)
      data = {reinterpret_cast<const unsigned char*>(bytes.data()) + plan.buffers[i].offset, plan.buffers[i].length};
    else if (source == GltfBufferPlan::Source::File)
      data = {reinterpret_cast<const unsigned char*>(meshes->files[i].data.get()), meshes->files[i].size};
    meshes->buffers.push_back(data);
    meshes->byteBudget += data.size();
  }
  // What is left of the budget of the scene's files once its objects are
  // made is what decoding its meshes may allocate. Its meshopt views,
  // which many meshes may share, are decoded once each and kept, charged
  // to it once, when together they take at most half of it; else each
  // decoding decodes the views it reads.
  long double budget = ReadingBudget(meshes->byteBudget) - objectsCost;
  const long double viewBytes = MeshoptViewBytes(meshes->model);
  if (viewBytes > 0 && viewBytes <= budget / 2) {
    meshes->views = std::make_unique<MeshoptViews>(meshes->model.bufferViews.size());
    budget -= viewBytes;
  }
  meshes->decodings = std::make_unique<MeshDecodings>(budget);
  try {
    NoteWeightlessVertices(*meshes, scene);
  } catch (const std::bad_alloc&) {
    scene = DecodedScene{};
    return Error::OutOfMemory();
  }
  // Each mesh is decoded when it is fetched: at most one mesh's arrays per
  // fetch, however often the nodes place a mesh.
  scene.decodeMesh = [meshes](std::size_t index, SourceMesh& mesh) -> Outcome {
    const GltfMeshes::Placed& placed = meshes->placed.at(index);
    const SourceMesh fetched = mesh;
    return meshes->decodings->Run([&](DecodeAllowance& allowance) -> Outcome {
      mesh = fetched;
      try {
        Outcome decoded = DecodeMesh(meshes->model, meshes->buffers, meshes->views.get(),
                                     meshes->model.meshes[std::size_t(placed.mesh)], placed.world, placed.skin,
                                     meshes->globals, meshes->unitScale, meshes->byteBudget, allowance, mesh);
        if (!decoded) mesh.vertices.clear();
        return decoded;
      } catch (const std::bad_alloc&) {
        mesh = fetched;
        return Error::OutOfMemory();
      }
    });
  };
  return {};
}

}  // namespace

Outcome ReadGltfScene(const RunContext& run, const std::string& path, FileBytes file, SceneFormat form,
                      DecodedScene& scene) {
  return InFile(ReadGltf(run, path, std::move(file), form == SceneFormat::GltfBinary, scene), path);
}

Outcome ReadGltfScene(const RunContext& run, const std::string& path, std::string_view bytes, bool binary,
                      DecodedScene& scene) {
  FileBytes file;
  file.data.reset(new char[bytes.size()]);
  file.size = bytes.size();
  std::copy(bytes.begin(), bytes.end(), file.data.get());
  return ReadGltfScene(run, path, std::move(file), binary ? SceneFormat::GltfBinary : SceneFormat::Gltf, scene);
}

}  // namespace brix
