// The factor every scene position is multiplied by as it is read, for all
// scene formats: glTF scenes are in metres, while the runs work in the
// units of a 3DS scene (the building run merges corners within 1 unit).
// One value for the whole process, set by a front end before its runs; a
// scene keeps the value it was opened with.
#pragma once

namespace brix {

inline constexpr double kDefaultUnitScale = 1.0;

// factor: finite and above 0.
void SetUnitScale(double factor);
double UnitScale();

// Sets the factor for the guard's lifetime and restores the earlier one.
class ScopedUnitScale {
public:
  explicit ScopedUnitScale(double factor) : previous_(UnitScale()) { SetUnitScale(factor); }
  ~ScopedUnitScale() { SetUnitScale(previous_); }
  ScopedUnitScale(const ScopedUnitScale&) = delete;
  ScopedUnitScale& operator=(const ScopedUnitScale&) = delete;

private:
  double previous_;
};

}  // namespace brix
