#include "muscle/muscle_run.h"

namespace brix {

// Placeholder until Muscle Mode lands.
Status RunMuscleMode(const std::string&, const std::string&) { return E_FAIL; }

}  // namespace brix
