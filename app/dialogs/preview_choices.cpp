#include "app/dialogs/preview_choices.h"

namespace brix::gui {

PreviewChoices ChoosePreview(const preview::PreviewDocument& document, bool selected) {
  using preview::DocumentKind;
  PreviewChoices choices;
  choices.assembled = selected && document.kind == DocumentKind::Assembly;
  choices.drawn = selected && (document.kind == DocumentKind::Surface || document.kind == DocumentKind::Building ||
                               choices.assembled);
  choices.variants = !document.variants.empty() && document.kind == DocumentKind::Surface;
  if (document.kind == DocumentKind::Unreadable) {
    choices.text = "This file cannot be shown:\n";
    for (const std::string& line : document.problems) choices.text += line + '\n';
  } else {
    choices.text = document.text;
  }
  return choices;
}

}  // namespace brix::gui
