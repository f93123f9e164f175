#include "muscle/muscle_message.h"

namespace brix {

void ShowMuscleMessage(std::string text, MessageIcon icon) {
  if (text.size() > kMuscleMessageLimit) text.resize(kMuscleMessageLimit);
  ShowMessage(kMuscleCaption, text, icon);
}

}  // namespace brix
