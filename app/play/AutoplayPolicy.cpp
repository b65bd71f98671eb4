/*
 * Stateless arithmetic behind purchases, weapon choice and wariness: results depend only on the
 * arguments, `greed` and the class constants. Reserve's result is meant to be passed to Choose,
 * which itself deducts nothing, so a caller buying repeatedly must pass updated stacks.
 */
#include "app/play/AutoplayPolicy.hpp"

#include <algorithm>
#include <cmath>

std::map<int32_t, int32_t> AutoplayPolicy::Reserve(const std::map<int32_t, int32_t>& owned) const {
  const double keep = 1 - std::clamp(greed, 0.0, 1.0);
  std::map<int32_t, int32_t> reserve;
  // Rounding up favours keeping: with greed 0.5, a stack of 5 reserves 3 and leaves 2 to spend.
  for (const auto& [stack, count] : owned) reserve[stack] = static_cast<int32_t>(std::ceil(keep * count));
  return reserve;
}

std::optional<size_t> AutoplayPolicy::Choose(const std::vector<AutoplayOffer>& offers,
                                             const std::map<int32_t, int32_t>& owned,
                                             const std::map<int32_t, int32_t>& reserve) const {
  std::optional<size_t> best;
  double bestRatio = 0;
  for (size_t i = 0; i < offers.size(); ++i) {
    const AutoplayOffer& offer = offers[i];
    // The negated test also drops a NaN gain, and a positive cost keeps the ratio below finite.
    if (offer.cost <= 0 || !(offer.gain > 0)) continue;
    const auto have = owned.find(offer.stack);
    if (have == owned.end()) continue;
    const auto kept = reserve.find(offer.stack);
    const int64_t floor = kept == reserve.end() ? 0 : kept->second;
    if (static_cast<int64_t>(have->second) - offer.cost < floor) continue;
    const double ratio = offer.gain / offer.cost;
    if (!best || ratio > bestRatio || (ratio == bestRatio && offer.cost < offers[*best].cost)) {
      best = i;
      bestRatio = ratio;
    }
  }
  return best;
}

int AutoplayPolicy::ChooseWeapon(const std::array<double, 3>& promise, const std::array<WeaponRecord, 3>& records,
                                 int worn) {
  double dealt = 0;
  double promised = 0;
  for (const WeaponRecord& record : records) {
    dealt += record.dealt;
    promised += record.promised;
  }
  const double usual = promised > 0 ? dealt / promised : 1;
  std::array<double, 3> worth{};
  for (size_t family = 0; family < 3; ++family) {
    const WeaponRecord& record = records[family];
    const double prior = promise[family] * PRIOR_SECONDS;
    // A long record outweighs the prior. With usual 0.5, promise 10 and a record of 50 dealt for
    // 200 promised, yield is (50 + 100) / 400 = 0.375.
    const double yield = record.promised + prior > 0 ? (record.dealt + usual * prior) / (record.promised + prior) : 0;
    worth[family] = promise[family] * yield;
  }
  int chosen = std::clamp(worn, 0, 2);
  // Only the worn family gets the margin; once one beats it, later families compare on plain
  // worth.
  double best = worth[static_cast<size_t>(chosen)] * SWAP_MARGIN;
  for (int family = 0; family < 3; ++family) {
    if (worth[static_cast<size_t>(family)] > best) {
      best = worth[static_cast<size_t>(family)];
      chosen = family;
    }
  }
  return chosen;
}

// At 0.8 the previous answer stands.
bool AutoplayPolicy::Wary(double life, bool wasWary) { return wasWary ? life < WARY_ABOVE : life < WARY_BELOW; }
