#include "fuzz/run_harness.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/recording_host.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/heap_peak.h"
#include "scene/scene.h"

namespace brix::fuzz {
namespace {

// A text as text mode stores it: each "\n" becomes "\r\n".
std::string AsStored(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

// A name that breaks a line inside itself: a CR or LF with something else
// on both sides, so that finding it in a file is no coincidence.
bool BreaksLineInside(const std::string& text) {
  std::size_t first = text.find_first_of("\r\n");
  if (first == std::string::npos || first == 0) return false;
  std::size_t last = text.find_last_of("\r\n");
  return last + 1 < text.size();
}

// Fails on a log line that begins with ">>" (only the dispatch writes the
// closing line, after the run) or holds a control character: a name from
// the scene forged or broke it.
void CheckLogLines(const std::string& log) {
  for (std::size_t at = 0; at < log.size();) {
    std::size_t end = log.find("\r\n", at);
    if (end == std::string::npos) end = log.size();
    const std::string_view line(log.data() + at, end - at);
    Expect(!line.starts_with(">>"), "a log line begins with \">>\"", std::string(line));
    for (char c : line)
      Expect(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "a log line holds a control character",
             std::string(line));
    at = end + 2;
  }
}

// Fails on an "inf" or "nan" token (a number the engine cannot load) in a
// text output, unless a scene text holds it, as a name may.
void CheckFiniteTokens(const std::string& path, const std::string& bytes, const std::vector<std::string>& texts) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t begin = bytes.find_first_not_of(" \t\r\n,", at);
    if (begin == std::string::npos) break;
    std::size_t end = bytes.find_first_of(" \t\r\n,", begin);
    if (end == std::string::npos) end = bytes.size();
    std::string token = bytes.substr(begin, end - begin);
    if (!token.empty() && (token[0] == '-' || token[0] == '+')) token.erase(0, 1);
    if (token == "inf" || token == "nan") {
      bool named = false;
      for (const std::string& text : texts) named = named || text.find(token) != std::string::npos;
      Expect(named, "a text output holds a number that is not finite", path);
    }
    at = end;
  }
}

}  // namespace

std::vector<std::string> SceneTexts(const std::string& path) {
  RecordingHost quiet;
  RunContext run(quiet);
  std::vector<std::string> texts;
  Result<ScenePtr> opened = OpenScene(run, path);
  if (!opened) return texts;
  const ScenePtr scene = std::move(opened).value();
  for (int i = 0; i < CountMeshes(*scene); ++i) {
    SourceMeshPtr mesh;
    if (!GetMesh(*scene, i, mesh) || !mesh) break;
    texts.push_back(mesh->name);
    if (mesh->materialName.empty()) continue;
    texts.push_back(mesh->materialName);
    SourceMaterialPtr material;
    if (GetMaterial(*scene, mesh->materialName, material) && material) texts.push_back(material->textureMap);
  }
  for (const ObjectNode& node : ListObjectNodes(*scene)) {
    texts.push_back(node.name);
    texts.push_back(node.parentName);
  }
  return texts;
}

bool PickedBit(const std::string& scenePath, int bit) {
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(scenePath, error);
  return !error && ((size >> bit) & 1) != 0;
}

std::string WriteScene(Sandbox& sandbox, std::string_view bytes) { return sandbox.WriteInput("scene.3ds", bytes); }

namespace {

void FuzzRun(const std::uint8_t* data, std::size_t size, Sandbox& sandbox, ReferenceRun& reference,
             const RunOnScene& convert, const PrepareInput& prepare) {
  const std::string path = prepare(sandbox, std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<std::string> texts = SceneTexts(path);
  std::vector<std::string> forbidden;
  for (const std::string& text : texts)
    if (BreaksLineInside(text)) forbidden.push_back(AsStored(text));

  RecordingHost host;
  {
    RunContext run(host);
    HeapPeak peak;
    convert(run, path, sandbox.outputDir());
    CheckHeapBound(peak, size, 64, std::size_t(8) << 20);
  }
  Expect(host.waitDepth == 0, "a run left the wait cursor on");
  CheckLogLines(host.log);
  for (const auto& entry : std::filesystem::directory_iterator(sandbox.outputDir())) {
    if (!IsTextOutput(entry.path().string())) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CheckFiniteTokens(entry.path().string(), bytes, texts);
    for (const std::string& text : forbidden)
      Expect(bytes.find(text) == std::string::npos, "an output holds a scene name that breaks its line",
             entry.path().string());
  }
  sandbox.CheckAndReset();
  reference.Check();
}

}  // namespace

int FuzzRunTarget(const std::uint8_t* data, std::size_t size, const RunOnScene& run, const PrepareInput& prepare) {
  static Sandbox sandbox;
  static ReferenceRun reference(sandbox, run);
  FuzzRun(data, size, sandbox, reference, run, prepare);
  return 0;
}

}  // namespace brix::fuzz
