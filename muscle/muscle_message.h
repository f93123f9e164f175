// The message boxes of Muscle Mode.
#pragma once

#include <string>

#include "common/host.h"

namespace brix {

inline constexpr char kMuscleCaption[] = "Muscle Mode";
inline constexpr std::size_t kMuscleMessageLimit = 511;

// An OK box captioned "Muscle Mode" whose text is cut at 511 characters.
void ShowMuscleMessage(std::string text, MessageIcon icon);

}  // namespace brix
