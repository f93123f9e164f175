/*
 * Caps a message's length, then shows it through ShowMessage.
 */
#include "muscle/muscle_message.h"

namespace brix {

void ShowMuscleMessage(const RunContext& run, std::string text, MessageIcon icon) {
  // Exactly 511 bytes pass uncut; 600 become 511.
  if (text.size() > kMuscleMessageLimit) text.resize(kMuscleMessageLimit);
  ShowMessage(run, kMuscleCaption, text, icon);
}

}  // namespace brix
