#include "scene/unit_scale.h"

#include <atomic>
#include <cassert>
#include <cmath>

namespace brix {
namespace {

std::atomic<double> unitScale{kDefaultUnitScale};

}  // namespace

void SetUnitScale(double factor) {
  assert(std::isfinite(factor) && factor > 0);
  unitScale.store(factor, std::memory_order_relaxed);
}

double UnitScale() { return unitScale.load(std::memory_order_relaxed); }

}  // namespace brix
