// The cost of brix-inspect --png of a UNI: reading the template and its
// part files, drawing the sheet and saving it, for 1,000 and 10,000 parts
// (a tetrahedron each, on a grid). Each part is drawn alone once a view for
// its outline, so the time should grow with the parts and the pixels they
// cover, not with the parts times the picture.
#include <benchmark/benchmark.h>

#include <string>

#include "previews/png_file.h"
#include "previews/preview_document.h"
#include "tests/readers/encode_records.h"
#include "tests/support/scene_builder.h"
#include "tests/support/text_mode.h"

namespace brix {
namespace {

using namespace test;

SrfFile Tetrahedron() {
  SrfFile srf;
  srf.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  srf.normals.assign(4, Vector3{0, 0, 1});
  srf.polygons = {{0, 1, 2, 2}, {0, 1, 3, 3}, {0, 2, 3, 3}, {1, 2, 3, 3}};
  for (auto& corner : srf.cornerUVs) corner.assign(srf.polygons.size(), TexCoord{});
  return srf;
}

// A UNI of parts "p0", "p1", ... in dir, each beside it as its SRF file.
std::string WriteManyParts(const TempDir& dir, int parts) {
  const std::string srf = EncodeSrf(Tetrahedron());
  std::string uni = "TEMPLATE many\n\n";
  for (int i = 0; i < parts; ++i) {
    const std::string name = "p" + std::to_string(i);
    WriteBytes(dir.File(name + ".SRF"), srf);
    uni += "PART " + name + "\n\tDIM 1.00 1.00 1.00\n\tORIGIN " + std::to_string(2 * (i % 100)) + ".00 " +
           std::to_string(2 * (i / 100)) + ".00 0.00\n\n";
  }
  WriteBytes(dir.File("many.UNI"), Crlf(uni));
  return dir.File("many.UNI");
}

void BM_PngOfUni(benchmark::State& state) {
  TempDir dir;
  const std::string uni = WriteManyParts(dir, int(state.range(0)));
  for (auto _ : state) {
    const preview::PreviewDocument document = preview::LoadPreviewDocument(uni);
    if (document.kind == preview::DocumentKind::Unreadable) state.SkipWithError("the UNI cannot be read");
    if (!preview::SavePng(preview::DrawDocument(document, preview::SheetOptions{}), dir.File("many.png")))
      state.SkipWithError("the picture cannot be saved");
  }
  state.counters["parts"] = double(state.range(0));
}
BENCHMARK(BM_PngOfUni)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brix

BENCHMARK_MAIN();
