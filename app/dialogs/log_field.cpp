#include "app/dialogs/log_field.h"

namespace brix::gui {

void LogField::ReadIntoField() {
  // Grown only: dropping what was appended since leaves what is shown.
  if (fieldGrewOnly_) field_.resize(shown_.size());
  else field_ = shown_;
  fieldGrewOnly_ = true;
}

LogField::Change LogField::ShowField() {
  const bool grown = fieldGrewOnly_ ? field_.size() >= shown_.size()
                                    : field_.size() >= shown_.size() && field_.compare(0, shown_.size(), shown_) == 0;
  fieldGrewOnly_ = true;
  if (!grown) {
    shown_ = field_;
    return Change::Replaced;
  }
  if (field_.size() == shown_.size()) return Change::None;
  shown_.append(std::string_view(field_).substr(shown_.size()));
  return Change::Grew;
}

}  // namespace brix::gui
