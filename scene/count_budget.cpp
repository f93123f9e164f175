#include "scene/count_budget.h"

#include "common/number_format.h"

namespace brix {

namespace {

constexpr std::size_t kCostFactor = 12;
constexpr std::size_t kCostSlack = std::size_t(48) << 20;

std::string Num(std::uint64_t n) { return FormatInt(std::int64_t(n)); }

long double Cost(const CountedCost& item) { return (long double)item.count * item.unitBytes; }

}  // namespace

long double ReadingBudget(std::size_t inputBytes) { return (long double)kCostFactor * inputBytes + kCostSlack; }

long double TotalCost(const CountedCost* items, std::size_t size) {
  long double cost = 0;
  for (std::size_t i = 0; i < size; ++i) cost += Cost(items[i]);
  return cost;
}

Outcome CheckCounts(const CountedCost* items, std::size_t size, long double budget) {
  if (size == 0 || TotalCost(items, size) <= budget) return {};
  std::size_t largest = 0;
  for (std::size_t i = 1; i < size; ++i)
    if (Cost(items[i]) > Cost(items[largest])) largest = i;
  const CountedCost& item = items[largest];
  const std::uint64_t alone = item.unitBytes ? std::uint64_t(budget / item.unitBytes) : 0;
  const std::string held = "it holds " + Num(item.count) + " " + item.what;
  if (item.count > alone)
    return Error::Malformed(held + ", more than the " + Num(alone) + " Brix reads from a file of its size");
  return Error::Malformed(held + " and more objects besides, more than Brix reads from a file of its size");
}

}  // namespace brix
