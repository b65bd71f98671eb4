/*
 * Picks the next purchase: Reserve works out how much of each stack must stay unspent, and Choose
 * then takes the offer with the best gain per cost that leaves that floor intact.
 */
#include "app/AutoplayPolicy.hpp"

#include <algorithm>
#include <cmath>

std::map<int32_t, int32_t> AutoplayPolicy::Reserve(const std::map<int32_t, int32_t>& owned) const {
  const double keep = 1 - std::clamp(greed, 0.0, 1.0);
  std::map<int32_t, int32_t> reserve;
  // Rounded up, so the kept share never falls short: greed 0.75 with 10 owned gives ceil(2.5) = 3,
  // leaving 7 to spend.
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
    // The negated test also skips a NaN gain, which would upset the ratio comparison.
    if (offer.cost <= 0 || !(offer.gain > 0)) continue;
    const auto have = owned.find(offer.stack);
    if (have == owned.end()) continue;
    const auto kept = reserve.find(offer.stack);
    const int64_t floor = kept == reserve.end() ? 0 : kept->second;
    if (static_cast<int64_t>(have->second) - offer.cost < floor) continue;
    const double ratio = offer.gain / offer.cost;
    // Equal ratios go to the cheaper offer, and equal costs to the earlier one.
    if (!best || ratio > bestRatio || (ratio == bestRatio && offer.cost < offers[*best].cost)) {
      best = i;
      bestRatio = ratio;
    }
  }
  return best;
}
