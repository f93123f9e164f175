/*
 * Checks how a path becomes a preview document and then a picture. A small triangle file, written
 * afresh into a temporary directory by the project's own SRF writer, is loaded back and drawn with
 * and without its variant, so the writer and the loader must agree for these tests to pass. A
 * document that is unreadable or plain text still loads, carrying its problems or its text, but
 * draws an empty image.
 */
#include "previews/preview_document.h"

#include <gtest/gtest.h>

#include "common/recording_host.h"
#include "tests/support/scene_builder.h"
#include "writers/srf_writer.h"

namespace brix::preview {
namespace {

using brix::test::TempDir;
using brix::test::WriteBytes;

// A triangle's SRF file with one variant that lifts its apex.
void WriteTriangle(const std::string& path) {
  PolyMesh mesh;
  mesh.name = "t";
  mesh.vertexCount = 3;
  mesh.vertices = {{{-1, 0, 0}, {0, 0, 1}, {}}, {{1, 0, 0}, {0, 0, 1}, {}}, {{0, 1, 0}, {0, 0, 1}, {}}};
  mesh.indexCount = 3;
  mesh.indices = {0, 1, 2};
  // The variant sets vertices but no indices of its own. Only the apex differs from the base, at y
  // = 2 instead of 1.
  auto variant = std::make_unique<PolyMesh>();
  variant->name = "lifted";
  variant->vertexCount = 3;
  variant->vertices = {{{-1, 0, 0}, {}, {}}, {{1, 0, 0}, {}, {}}, {{0, 2, 0}, {}, {}}};
  mesh.nextVariant = std::move(variant);
  RecordingHost host;
  RunContext run(host);
  // A failed ASSERT returns from this helper only, so the calling test still runs on and tries to
  // load the file.
  ASSERT_TRUE(WriteSrf(run, path, mesh));
}

TEST(PreviewDocument, KindFollowsTheExtensionInAnyCase) {
  const struct {
    const char* path;
    DocumentKind kind;
  } cases[] = {{"a/b.SRF", DocumentKind::Surface},
               {"b.srf", DocumentKind::Surface},
               {"house.Bldg", DocumentKind::Building},
               {"HOUSE.BLDG", DocumentKind::Building},
               {"figure.UNI", DocumentKind::Assembly},
               {"chair.Furn", DocumentKind::Assembly},
               {"srf", DocumentKind::Text},
               {"x.srf.txt", DocumentKind::Text}};
  for (const auto& c : cases) EXPECT_EQ(KindOfPath(c.path), c.kind) << c.path;
}

TEST(PreviewDocument, SurfaceWithVariantsIsDrawnWithTheOneChosen) {
  TempDir dir;
  WriteTriangle(dir.File("t.SRF"));
  const PreviewDocument document = LoadPreviewDocument(dir.File("t.SRF"));
  ASSERT_EQ(document.kind, DocumentKind::Surface);
  EXPECT_EQ(document.mesh.positions.size(), 3u);
  ASSERT_EQ(document.mesh.triangles.size(), 1u);
  // Variants are numbered from 0 without counting the base; -1 means no such name.
  EXPECT_EQ(FindVariant(document, "lifted"), 0);
  EXPECT_EQ(FindVariant(document, "other"), -1);

  SheetOptions options;
  options.size = {400, 400};
  const Image base = DrawDocument(document, options);
  EXPECT_EQ(SizeOf(base), (Size{400, 400}));
  EXPECT_NE(DrawDocument(document, options, {0, 1}), base);
  // A variant that is not there draws the base.
  EXPECT_EQ(DrawDocument(document, options, {5, 1}), base);
}

TEST(PreviewDocument, BrokenFilesNameTheirProblemsAndTextFilesTheirText) {
  TempDir dir;
  WriteTriangle(dir.File("t.SRF"));
  std::string bytes = brix::test::ReadBytes(dir.File("t.SRF"));
  // The name keeps its SRF extension, so Unreadable can only come from the shortened content.
  WriteBytes(dir.File("cut.SRF"), bytes.substr(0, bytes.size() - 5));
  const PreviewDocument cut = LoadPreviewDocument(dir.File("cut.SRF"));
  EXPECT_EQ(cut.kind, DocumentKind::Unreadable);
  ASSERT_FALSE(cut.problems.empty());
  EXPECT_NE(cut.problems[0].find(dir.File("cut.SRF")), std::string::npos);
  EXPECT_TRUE(DrawDocument(cut, SheetOptions{}).empty());

  const PreviewDocument missing = LoadPreviewDocument(dir.File("missing.Bldg"));
  EXPECT_EQ(missing.kind, DocumentKind::Unreadable);
  EXPECT_FALSE(missing.problems.empty());

  WriteBytes(dir.File("notes.txt"), "TEMPLATE figure\r\n");
  const PreviewDocument text = LoadPreviewDocument(dir.File("notes.txt"));
  EXPECT_EQ(text.kind, DocumentKind::Text);
  // The line ending comes back as CR LF, unconverted.
  EXPECT_EQ(text.text, "TEMPLATE figure\r\n");
  EXPECT_TRUE(DrawDocument(text, SheetOptions{}).empty());
}

}  // namespace
}  // namespace brix::preview
