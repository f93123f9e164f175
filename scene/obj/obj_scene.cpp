#include "scene/obj/obj_scene.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "common/number_format.h"
#include "common/path.h"
#include "common/read_file.h"
#include "common/run_record.h"
#include "common/display_text.h"
#include "common/ordered_work.h"
#include "scene/local_files.h"
#include "scene/mesh_names.h"
#include "scene/obj/obj_lines.h"
#include "scene/obj/obj_counts.h"
#include "scene/obj/obj_statements.h"
#include "scene/text_encoding.h"

namespace brix {
namespace {

// All material libraries of a scene together may hold at most this many bytes.
constexpr std::size_t kMaxLibraryBytes = std::size_t(64) << 20;

std::string Num(std::size_t n) { return FormatCount(n); }

// What is wrong on a line of the file (from 1), said as "line N: what".
Error LineError(std::size_t line, const std::string& what) {
  Error error = Error::Malformed("line " + Num(line) + ": " + what);
  error.place = ErrorPlace::Line;
  error.position = line;
  return error;
}

// Reads "mtllib" files from the scene's folder and below only, within a
// byte budget.
class FolderMaterialReader final : public tinyobj::MaterialReader {
public:
  FolderMaterialReader(const RunContext& run, std::string directory, std::string linked, ObjMemoryBudget& memory)
      : run_(run), directory_(std::move(directory)), linked_(std::move(linked)), memory_(&memory) {}

  bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                  std::map<std::string, int>* byName, std::string* warn, std::string* err) override {
    if (!IsLocalFileName(name)) {
      if (refused_)
        refused_ = LineError(line_, "material library '" + DisplayText(name) + "' is not in the scene's folder");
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
    if (Outcome fits = memory_->TakeLibrary(bytes.view()); !fits) {
      if (refused_) refused_ = std::move(fits);
      return false;
    }
    std::istringstream stream{std::string(bytes.view())};
    tinyobj::LoadMtl(byName, materials, &stream, warn, err);
    return true;
  }

  // The line of the "mtllib" statement whose libraries are read next.
  void SetLine(std::size_t line) { line_ = line; }
  // Fails with the first library refused, which makes the scene unreadable.
  const Outcome& refused() const { return refused_; }
  // Each library that could not be read, and whether it leads outside the folder.
  const std::vector<std::pair<std::string, bool>>& unreadable() const { return unreadable_; }

private:
  const RunContext& run_;
  std::string directory_;
  std::string linked_;  // where the scene file's own links lead, when elsewhere
  ObjMemoryBudget* memory_;
  std::size_t budget_ = kMaxLibraryBytes;
  std::size_t line_ = 0;
  Outcome refused_;
  std::vector<std::pair<std::string, bool>> unreadable_;
};

std::string GroupName(std::string name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) name.pop_back();
  return name;
}

// A group of the file that holds a face of three corners or more: a mesh.
struct Segment {
  std::size_t begin = 0, end = 0;                // its lines, from its first face on
  std::size_t firstLine = 0;                     // the line number of begin
  std::uint32_t positions = 0, texVertices = 0;  // read before it
  int material = -1;                             // of its first face: an index of the materials
};

// Floats that are all written over before any is read: not zero-filled
// first, so that their pages are made by the workers that fill them.
class Floats {
public:
  void Make(std::size_t count) {
    values_.reset(new float[count]);
    count_ = count;
  }
  std::size_t size() const { return count_; }
  float* data() { return values_.get(); }
  float operator[](std::size_t i) const { return values_[i]; }

private:
  std::unique_ptr<float[]> values_;
  std::size_t count_ = 0;
};

// What the meshes are decoded from once the file is read: its text, every
// position and texture vertex, and its groups. Never changed after that,
// so that meshes may be decoded on several threads at once.
struct ObjSource {
  FileBytes file;                  // the file's bytes, when they are held here
  std::string converted;           // the text converted from UTF-16
  std::string_view text;           // over file, converted or the caller's bytes
  Floats positions;                // three per "v"
  Floats texVertices;              // two per "vt"
  std::vector<Segment> segments;   // one per mesh
  double unitScale = 1.0;
};

// A vertex is a pair of position and texture vertex (-1 for none), ordered
// by position, then texture vertex.
using Key = std::pair<int, int>;

// The keys of a group's corners, and the corner count of each face of three
// corners or more, in file order.
struct GroupFaces {
  std::vector<Key> keys;
  std::vector<std::uint32_t> sizes;
};

// Reads the group's faces, each corner checked against the file's
// positions and texture vertices; fails naming the line of the first face
// that cannot be used.
Outcome ReadGroupFaces(const ObjSource& source, const Segment& segment, GroupFaces& faces) {
  const std::size_t positionCount = source.positions.size() / 3, texCount = source.texVertices.size() / 2;
  long long positions = segment.positions, texVertices = segment.texVertices;
  std::size_t lineNumber = segment.firstLine;
  Outcome result;
  obj::ForEachLine(source.text, segment.begin, segment.end, [&](std::string_view line, std::size_t, std::size_t) {
    switch (obj::StatementOf(line)) {
      case obj::Statement::Vertex: ++positions; break;
      case obj::Statement::TexVertex: ++texVertices; break;
      case obj::Statement::Face: {
        const std::size_t first = faces.keys.size();
        const char* end = line.data() + line.size();
        const obj::CornersRead read =
            obj::ReadCorners(line.data() + 2, end, true, positions, texVertices, [&](long long p, long long t) {
              faces.keys.push_back({int(p), int(std::max(t, -1LL))});
            });
        if (!read) {
          result = LineError(lineNumber, obj::CornerFaultText(read, end));
          break;
        }
        const std::size_t corners = faces.keys.size() - first;
        if (corners < 3) {
          faces.keys.resize(first);  // not a polygon: left out
          break;
        }
        if (corners > 255) {
          result = LineError(lineNumber, "a face has more than 255 corners");
          break;
        }
        for (std::size_t k = first; k < faces.keys.size() && result; ++k) {
          const Key& key = faces.keys[k];
          if (key.first < 0 || std::size_t(key.first) >= positionCount)
            result = LineError(lineNumber, "a face uses vertex " + FormatInt(std::int64_t(key.first) + 1) + " of " +
                                               Num(positionCount));
          else if (key.second >= 0 && std::size_t(key.second) >= texCount)
            result = LineError(lineNumber, "a face uses texture vertex " + FormatInt(std::int64_t(key.second) + 1) +
                                               " of " + Num(texCount));
        }
        faces.sizes.push_back(std::uint32_t(corners));
        break;
      }
      default: break;
    }
    ++lineNumber;
    return result.ok();
  });
  return result;
}

// The line of the "v" statement of position index (0-based) of the file.
std::size_t LineOfPosition(std::string_view text, std::size_t index) {
  std::size_t lineNumber = 1, found = 0, seen = 0;
  obj::ForEachLine(text, 0, text.size(), [&](std::string_view line, std::size_t, std::size_t) {
    if (obj::StatementOf(line) == obj::Statement::Vertex && seen++ == index) {
      found = lineNumber;
      return false;
    }
    ++lineNumber;
    return true;
  });
  return found;
}

// Fails, naming the line of its "v" statement, for the first vertex of
// mesh with a coordinate that is no finite number (positionOf(i) gives the
// position index of vertex i).
template <typename PositionOf>
Outcome CheckFiniteVertices(const ObjSource& source, const SourceMesh& mesh, PositionOf positionOf) {
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3& p = mesh.vertices[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return LineError(LineOfPosition(source.text, positionOf(i)),
                       "point " + Num(i) + " has a coordinate that is not a finite number");
  }
  return {};
}

// The geometry of one group's mesh, whose names are set.
Outcome DecodeGroup(const ObjSource& source, const Segment& segment, SourceMesh& out) {
  GroupFaces faces;
  if (Outcome read = ReadGroupFaces(source, segment, faces); !read) return read;
  const std::vector<Key>& keys = faces.keys;
  bool anyTexture = false;
  for (const Key& key : keys) anyTexture = anyTexture || key.second >= 0;
  const double unitScale = source.unitScale;
  auto addVertex = [&](const Key& key) {
    const std::size_t p = std::size_t(key.first) * 3;
    const double x = double(source.positions[p]) * unitScale, y = double(source.positions[p + 1]) * unitScale,
                 z = double(source.positions[p + 2]) * unitScale;
    out.vertices.push_back({float(x), float(0.0 - z), float(y)});
    if (anyTexture) {
      const std::size_t t = key.second < 0 ? 0 : std::size_t(key.second) * 2;
      out.texCoords.push_back(key.second < 0 ? TexCoord{} : TexCoord{source.texVertices[t], source.texVertices[t + 1]});
    }
  };
  std::vector<std::uint32_t> triangles;
  std::size_t triangleCorners = 0;
  for (std::uint32_t n : faces.sizes) triangleCorners += 3 * (n - 2);
  // Polygons as fans around their first corner, vertexOf(corner) giving
  // each corner's vertex.
  auto addFans = [&](auto vertexOf) {
    triangles.reserve(triangleCorners);
    std::size_t at = 0;
    for (std::uint32_t n : faces.sizes) {
      for (std::size_t k = 1; k + 1 < n; ++k) {
        triangles.push_back(vertexOf(at));
        triangles.push_back(vertexOf(at + k));
        triangles.push_back(vertexOf(at + k + 1));
      }
      at += n;
    }
  };

  // Where each position the group uses goes with one texture vertex (or
  // none), as in most files, its vertices are its positions in order: they
  // are found in a table over the positions it uses, without a sort.
  int low = keys.empty() ? 0 : keys.front().first, high = low;
  for (const Key& key : keys) low = std::min(low, key.first), high = std::max(high, key.first);
  const std::size_t span = keys.empty() ? 0 : std::size_t(high - low) + 1;
  if (span <= 4 * keys.size() + 64) {
    constexpr int kUnused = -2;
    std::vector<int> texOf(span, kUnused);
    bool single = true;
    for (const Key& key : keys) {
      int& tex = texOf[std::size_t(key.first - low)];
      if (tex == kUnused) tex = key.second;
      else if (tex != key.second) single = false;
    }
    if (single) {
      std::vector<std::uint32_t> rank(span);
      std::size_t count = 0;
      for (std::size_t i = 0; i < span; ++i)
        if (texOf[i] != kUnused) rank[i] = std::uint32_t(count++);
      if (count > kMaxMeshVertices) return VertexCountError(count);
      out.vertices.reserve(count);
      if (anyTexture) out.texCoords.reserve(count);
      for (std::size_t i = 0; i < span; ++i)
        if (texOf[i] != kUnused) addVertex({low + int(i), texOf[i]});
      addFans([&](std::size_t corner) { return rank[std::size_t(keys[corner].first - low)]; });
      if (Outcome finite = CheckFiniteVertices(source, out,
                                               [&](std::size_t vertex) {
                                                 std::size_t i = 0;
                                                 while (texOf[i] == kUnused || rank[i] != vertex) ++i;
                                                 return std::size_t(low) + i;
                                               });
          !finite)
        return finite;
      return FinishMesh(out, triangles);
    }
  }

  std::vector<Key> vertices = keys;
  std::sort(vertices.begin(), vertices.end());
  vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
  if (vertices.size() > kMaxMeshVertices) return VertexCountError(vertices.size());
  out.vertices.reserve(vertices.size());
  if (anyTexture) out.texCoords.reserve(vertices.size());
  for (const Key& key : vertices) addVertex(key);
  addFans([&](std::size_t corner) {
    return std::uint32_t(std::lower_bound(vertices.begin(), vertices.end(), keys[corner]) - vertices.begin());
  });
  if (Outcome finite =
          CheckFiniteVertices(source, out, [&](std::size_t vertex) { return std::size_t(vertices[vertex].first); });
      !finite)
    return finite;
  return FinishMesh(out, triangles);
}

// The text is scanned in parts of about this many bytes, on the run's
// workers; a part begins at the start of a line.
constexpr std::size_t kPartBytes = std::size_t(4) << 20;

// What reading a part of the text found that the reading of the whole must
// know in file order: its "g", "o", "usemtl" and "mtllib" lines, and the
// first face of three corners or more after each of them and after the
// part's start.
struct Event {
  enum Kind : std::uint8_t { Group, Object, UseMaterial, Library, Face };
  std::size_t line = 0;                          // where its line starts
  std::size_t next = 0;                          // where the line after it starts
  std::size_t lineIndex = 0;                     // lines of the part before its line
  std::uint32_t positions = 0, texVertices = 0;  // read in the part before its line
  Kind kind = Group;
};

struct PartScan {
  std::vector<Event> events;
  std::uint32_t positions = 0, texVertices = 0;
  std::size_t lines = 0;  // the lines of the part, up to the unreadable one
  // What is wrong with a statement that makes the whole file unreadable,
  // on line `lines` of the part (from 0); the part ends before it.
  std::string unreadable;
};

// The parts of text, each ending after a "\n" (or at the text's end).
std::vector<std::pair<std::size_t, std::size_t>> Parts(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at + kPartBytes;
    if (end >= text.size()) end = text.size();
    else if (const std::size_t nl = text.find('\n', end); nl == std::string_view::npos) end = text.size();
    else end = nl + 1;
    parts.push_back({at, end});
    at = end;
  }
  return parts;
}

// Works on each part on the run's workers, its result taken in part order.
template <typename Result>
void ForEachPart(const RunContext& run, const std::vector<std::pair<std::size_t, std::size_t>>& parts,
                 const std::function<Result(std::size_t)>& work,
                 const std::function<void(std::size_t, Result&)>& take) {
  WorkInOrder<Result>(
      run, parts.size(), parts.size(), [&](const RunContext&, std::size_t i) { return work(i); }, {},
      [&](std::size_t i, Result& result) {
        take(i, result);
        return true;
      });
}

// The first control byte of text (FirstControlByte) and the counts of its
// statements, its parts read on the run's workers.
std::size_t SurveyText(const RunContext& run, std::string_view text, ObjStatementCounts& counts) {
  struct Survey {
    std::size_t control = std::string_view::npos;
    ObjStatementCounts counts;
  };
  const auto parts = Parts(text);
  std::size_t first = std::string_view::npos;
  counts = ObjStatementCounts{};
  ForEachPart<Survey>(
      run, parts,
      [&](std::size_t i) {
        const std::string_view part = text.substr(parts[i].first, parts[i].second - parts[i].first);
        Survey survey;
        survey.control = FirstControlByte(part);
        if (survey.control != std::string_view::npos) survey.control += parts[i].first;
        survey.counts = CountObjStatements(part);
        return survey;
      },
      [&](std::size_t, Survey& survey) {
        first = std::min(first, survey.control);
        AddObjStatementCounts(counts, survey.counts);
      });
  return first;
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

// Fails where text holds no OBJ scene: nothing, nothing but comments, or no
// statement of the format.
Outcome CheckStatements(std::string_view text) {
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
  return Error::Malformed(other      ? "it holds no OBJ statement"
                          : comments ? "it holds nothing but comments"
                                     : "it is empty");
}

// The line (from 1) that byte offset of text is on.
std::size_t LineAt(std::string_view text, std::size_t offset) {
  std::size_t number = 0;
  obj::ForEachLine(text, 0, text.size(), [&](std::string_view, std::size_t begin, std::size_t) {
    if (begin > offset) return false;
    ++number;
    return true;
  });
  return number;
}

// The file's bytes as the UTF-8 text that is parsed: a UTF-8 mark left
// out, UTF-16 with its mark converted into converted. Fails saying why
// when they are no OBJ text.
Outcome ObjText(const RunContext& run, std::string_view bytes, std::string& converted, std::string_view& text,
                ObjStatementCounts& counts) {
  if (bytes.empty()) return Error::Malformed("it is empty");
  const TextEncoding encoding = EncodingByBom(bytes);
  text = bytes.substr(BomLength(encoding));
  if (encoding == TextEncoding::Utf32LE || encoding == TextEncoding::Utf32BE)
    return Error::Malformed("it is UTF-32 text, which Brix does not read: save it as UTF-8");
  const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
  if (utf16) {
    Result<std::string> utf8 = Utf16ToUtf8(text, encoding == TextEncoding::Utf16BE);
    if (!utf8) return std::move(utf8.error());
    converted = std::move(utf8).value();
    text = converted;
  }
  if (const std::size_t control = SurveyText(run, text, counts); control != std::string_view::npos) {
    if (!utf16 && text[control] == '\0' && text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0'))
      return Error::Malformed("it looks like UTF-16 text without a byte order mark: save it as UTF-8");
    if (utf16) return LineError(LineAt(text, control), "the text holds a control character");
    return Error::Malformed("it is no text: byte " + Num(BomLength(encoding) + control) + " is a control character");
  }
  return CheckStatements(text);
}

}  // namespace

namespace {

PartScan ScanPart(std::string_view text, std::size_t begin, std::size_t end) {
  PartScan scan;
  bool faceWanted = true;  // a first face after the last event is still to be noted
  auto note = [&](Event::Kind kind, std::size_t line, std::size_t next) {
    scan.events.push_back({line, next, scan.lines, scan.positions, scan.texVertices, kind});
  };
  auto check = [&](const obj::CornersRead& read, const char* lineEnd) {
    if (!read) scan.unreadable = obj::CornerFaultText(read, lineEnd);
    return bool(read);
  };
  obj::ForEachLine(text, begin, end, [&](std::string_view line, std::size_t at, std::size_t next) {
    const char* lineEnd = line.data() + line.size();
    switch (obj::StatementOf(line)) {
      case obj::Statement::Vertex: ++scan.positions; break;
      case obj::Statement::TexVertex: ++scan.texVertices; break;
      case obj::Statement::Weights: scan.unreadable = obj::WeightsFault(line.substr(3)); break;
      case obj::Statement::Line:
      case obj::Statement::Point:
        check(obj::ReadCorners(line.data() + 2, lineEnd, false, 0, 0, [](long long, long long) {}), lineEnd);
        break;
      case obj::Statement::Face: {
        std::size_t corners = 0;
        const bool read = check(
            obj::ReadCorners(line.data() + 2, lineEnd, true, 0, 0, [&](long long, long long) { ++corners; }), lineEnd);
        if (read && corners >= 3 && faceWanted) {
          note(Event::Face, at, next);
          faceWanted = false;
        }
        break;
      }
      case obj::Statement::UseMaterial: note(Event::UseMaterial, at, next), faceWanted = true; break;
      case obj::Statement::Library: note(Event::Library, at, next), faceWanted = true; break;
      case obj::Statement::Group: note(Event::Group, at, next), faceWanted = true; break;
      case obj::Statement::Object: note(Event::Object, at, next), faceWanted = true; break;
      default: break;
    }
    if (!scan.unreadable.empty()) return false;
    ++scan.lines;
    return true;
  });
  return scan;
}

// The statement of the line an event notes, its leading blanks left out.
std::string_view EventLine(std::string_view text, const Event& event) {
  std::string_view line = text.substr(event.line, event.next - event.line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  obj::StatementOf(line);
  return line;
}

// Reads the positions and texture vertices of a part into their places.
void ReadPartVertices(ObjSource& source, std::size_t begin, std::size_t end, std::size_t position,
                      std::size_t texVertex) {
  float* p = source.positions.data() + 3 * position;
  float* t = source.texVertices.data() + 2 * texVertex;
  obj::ForEachLine(source.text, begin, end, [&](std::string_view line, std::size_t, std::size_t) {
    const obj::Statement statement = obj::StatementOf(line);
    const char* lineEnd = line.data() + line.size();
    if (statement == obj::Statement::Vertex) {
      const char* at = line.data() + 2;
      for (int k = 0; k < 3; ++k) *p++ = float(obj::ReadReal(&at, lineEnd, 0.0));
    } else if (statement == obj::Statement::TexVertex) {
      const char* at = line.data() + 3;
      for (int k = 0; k < 2; ++k) *t++ = float(obj::ReadReal(&at, lineEnd, 0.0));
    }
    return true;
  });
}

// Reads the file's text and groups into source and the scene's materials
// and mesh names into scene, the meshes' geometry left to DecodeGroup.
// Fails saying why the scene cannot be read.
Outcome ReadObj(const RunContext& run, const std::string& path, std::string_view bytes, ObjSource& source,
                DecodedScene& scene) {
  scene = DecodedScene{};
  const std::string directory = DirectoryOf(path);
  ObjMemoryBudget memory;
  FolderMaterialReader libraries(run, directory, LinkedFolderOf(path), memory);
  source.unitScale = run.scene.unitScale;
  std::vector<tinyobj::material_t> materials;
  std::map<std::string, int> materialIds;
  std::set<std::string> librariesRead;
  try {
    ObjStatementCounts counts;
    if (Outcome read = ObjText(run, bytes, source.converted, source.text, counts); !read) return read;
    const std::string_view text = source.text;
    const auto parts = Parts(text);
    if (Outcome fits = memory.TakeScene(counts, bytes.size()); !fits) return fits;

    std::vector<PartScan> scans(parts.size());
    ForEachPart<PartScan>(
        run, parts, [&](std::size_t i) { return ScanPart(text, parts[i].first, parts[i].second); },
        [&](std::size_t i, PartScan& scan) { scans[i] = std::move(scan); });

    // The events in file order: groups, their first faces' materials, and
    // the material libraries, read as their lines come.
    std::string warn, err;
    std::uint64_t positions = 0, texVertices = 0;
    std::size_t linesBefore = 0;  // the lines of the parts before the one read
    std::vector<std::pair<std::uint64_t, std::uint64_t>> partStarts;
    Segment open;
    bool openHasFace = false;
    std::string openName;
    std::vector<std::string> names;
    int material = -1;
    auto close = [&](std::size_t end) {
      if (openHasFace) {
        open.end = end;
        source.segments.push_back(open);
        names.push_back(GroupName(std::move(openName)));
      }
    };
    for (std::size_t i = 0; i < scans.size(); ++i) {
      partStarts.push_back({positions, texVertices});
      for (const Event& event : scans[i].events) {
        const std::string_view line = EventLine(text, event);
        const std::size_t lineNumber = linesBefore + event.lineIndex + 1;
        switch (event.kind) {
          case Event::Group:
          case Event::Object:
            close(event.line);
            open = Segment{};
            openHasFace = false;
            openName = event.kind == Event::Group ? obj::GroupStatementName(line) : obj::ObjectStatementName(line);
            break;
          case Event::UseMaterial: {
            const auto found = materialIds.find(std::string(obj::UsedMaterialName(line)));
            material = found == materialIds.end() ? -1 : found->second;
            break;
          }
          case Event::Library:
            libraries.SetLine(lineNumber);
            for (const std::string& name : obj::LibraryNames(line)) {
              if (librariesRead.count(name)) continue;
              if (libraries(name, &materials, &materialIds, &warn, &err)) {
                librariesRead.insert(name);
                break;
              }
            }
            break;
          case Event::Face:
            if (!openHasFace) {
              // The mesh is read from its first face on: the lines before
              // it add nothing but the vertex counts, known here.
              open.begin = event.line;
              open.firstLine = lineNumber;
              open.positions = std::uint32_t(positions + event.positions);
              open.texVertices = std::uint32_t(texVertices + event.texVertices);
              open.material = material;
            }
            openHasFace = true;
            break;
        }
      }
      positions += scans[i].positions;
      texVertices += scans[i].texVertices;
      if (!scans[i].unreadable.empty()) return LineError(linesBefore + scans[i].lines + 1, scans[i].unreadable);
      linesBefore += scans[i].lines;
    }
    close(text.size());
    scans = std::vector<PartScan>();
    if (!libraries.refused()) return libraries.refused();
    for (const auto& [name, outside] : libraries.unreadable())
      scene.notes.push_back(
          {outside ? SceneNote::Kind::LibraryOutside : SceneNote::Kind::LibraryUnreadable, name, {}, 0});

    source.positions.Make(3 * positions);
    source.texVertices.Make(2 * texVertices);
    ForEachPart<bool>(
        run, parts,
        [&](std::size_t i) {
          ReadPartVertices(source, parts[i].first, parts[i].second, partStarts[i].first, partStarts[i].second);
          return true;
        },
        [](std::size_t, bool&) {});

    for (const tinyobj::material_t& m : materials) {
      SourceMaterial decoded;
      decoded.name = m.name;
      for (int k = 0; k < 3; ++k) decoded.diffuse[k] = ColourComponent(m.diffuse[k]);
      decoded.textureMap = m.diffuse_texname;
      scene.materials.push_back(std::move(decoded));
    }
    for (std::size_t i = 0; i < source.segments.size(); ++i) {
      DecodedMesh decoded;
      decoded.mesh.name = std::move(names[i]);
      const int id = source.segments[i].material;
      if (id >= 0 && std::size_t(id) < materials.size()) decoded.mesh.materialName = materials[std::size_t(id)].name;
      scene.meshes.push_back(std::move(decoded));
    }
    NameDecodedMeshes(path, scene);
  } catch (const std::exception&) {
    scene = DecodedScene{};
    return Error::OutOfMemory();
  }
  return {};
}

}  // namespace

Outcome ReadObjScene(const RunContext& run, const std::string& path, std::string_view bytes, DecodedScene& scene) {
  ObjSource source;
  if (Outcome read = ReadObj(run, path, bytes, source, scene); !read) return InFile(std::move(read), path);
  try {
    for (std::size_t i = 0; i < scene.meshes.size(); ++i) {
      DecodedMesh& decoded = scene.meshes[i];
      if (!decoded.usable) continue;
      decoded.usable = DecodeGroup(source, source.segments[i], decoded.mesh);
      if (!decoded.usable) decoded.mesh.vertices.clear();
    }
  } catch (const std::exception&) {
    scene = DecodedScene{};
    return Error::OutOfMemory(path);
  }
  return {};
}

Outcome ReadObjScene(const RunContext& run, const std::string& path, FileBytes bytes, SceneFormat,
                     DecodedScene& scene) {
  auto source = std::make_shared<ObjSource>();
  source->file = std::move(bytes);
  if (Outcome read = ReadObj(run, path, source->file.view(), *source, scene); !read)
    return InFile(std::move(read), path);
  std::shared_ptr<const ObjSource> shared = std::move(source);
  scene.decodeMesh = [shared](std::size_t index, SourceMesh& mesh) -> Outcome {
    try {
      Outcome decoded = DecodeGroup(*shared, shared->segments[index], mesh);
      if (!decoded) mesh.vertices.clear();
      return decoded;
    } catch (const std::bad_alloc&) {
      return Error::OutOfMemory();
    }
  };
  return {};
}

}  // namespace brix
