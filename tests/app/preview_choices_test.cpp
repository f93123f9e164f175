// What the preview window shows of each kind of file.
#include "app/dialogs/preview_choices.h"

#include <gtest/gtest.h>

namespace brix {
namespace {

using gui::ChoosePreview;
using gui::PreviewChoices;
using preview::DocumentKind;
using preview::PreviewDocument;

PreviewDocument Document(DocumentKind kind, std::size_t variants = 0) {
  PreviewDocument document;
  document.kind = kind;
  document.text = "text of the file\n";
  document.variants.resize(variants);
  document.problems = {"first problem", "second problem"};
  return document;
}

TEST(PreviewChoicesTest, EachKindOfFileIsShownItsWay) {
  const std::string fileText = "text of the file\n";
  const std::string problems = "This file cannot be shown:\nfirst problem\nsecond problem\n";
  const struct {
    const char* name;
    PreviewDocument document;
    bool drawn;
    bool assembled;
    bool variants;
    std::string text;
  } cases[] = {
      {"surface", Document(DocumentKind::Surface), true, false, false, fileText},
      {"surface with variants", Document(DocumentKind::Surface, 2), true, false, true, fileText},
      {"building", Document(DocumentKind::Building), true, false, false, fileText},
      {"assembly", Document(DocumentKind::Assembly), true, true, false, fileText},
      {"text", Document(DocumentKind::Text), false, false, false, fileText},
      {"unreadable", Document(DocumentKind::Unreadable, 2), false, false, false, problems},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PreviewChoices choices = ChoosePreview(c.document, true);
    EXPECT_EQ(choices.drawn, c.drawn);
    EXPECT_EQ(choices.assembled, c.assembled);
    EXPECT_EQ(choices.variants, c.variants);
    EXPECT_EQ(choices.text, c.text);
  }
}

TEST(PreviewChoicesTest, NothingIsDrawnWhenNoFileIsSelected) {
  for (DocumentKind kind : {DocumentKind::Surface, DocumentKind::Building, DocumentKind::Assembly}) {
    const PreviewChoices choices = ChoosePreview(Document(kind), false);
    EXPECT_FALSE(choices.drawn);
    EXPECT_FALSE(choices.assembled);
  }
}

}  // namespace
}  // namespace brix
