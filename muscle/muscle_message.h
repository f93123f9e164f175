// The message boxes of Muscle Mode.
#pragma once

#include <string>

#include "common/run_context.h"

namespace brix {

// Its boxes are the application's standard ones, captioned with its name.
inline constexpr char kMuscleCaption[] = "Brix";
inline constexpr std::size_t kMuscleMessageLimit = 511;

// An OK box captioned "Brix" whose text is cut at 511 characters.
void ShowMuscleMessage(const RunContext& run, std::string text, MessageIcon icon);

}  // namespace brix
