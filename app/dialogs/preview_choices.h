// What the preview window shows of the file selected, by the kind of file:
// the same choices in every front end.
#pragma once

#include <string>

#include "previews/preview_document.h"

namespace brix::gui {

struct PreviewChoices {
  bool drawn = false;      // a picture: a surface, a building or an assembly
  bool assembled = false;  // an assembly: its picture and its text under two tabs
  bool variants = false;   // a surface with variants: their list and the blend slider
  // What the text view shows: why the file cannot be shown, else its text
  // ("\n" line breaks).
  std::string text;
};

// The choices for document, the file selected; selected false: none is,
// and nothing is drawn.
PreviewChoices ChoosePreview(const preview::PreviewDocument& document, bool selected);

}  // namespace brix::gui
