#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// One thing the autoplay could buy now: what it costs in which stack, and what it is worth.
struct AutoplayOffer {
  std::string what;
  /// The inventory stack that pays (an ItemIndex value).
  int32_t stack = 0;
  int32_t cost = 0;
  /// Relative gain in the hero's power; only the ratio to the cost matters.
  double gain = 0;
};

/// What a weapon family has dealt while worn against what its damage figure and the enemies'
/// colours promised for that time; the autoplay lets both fade with time.
struct WeaponRecord {
  double dealt = 0;
  double promised = 0;
};

/// The autoplay's choice of purchase, apart from the game so it can be tried on small cases.
/// `greed` is the share of each stack it may spend (1 spends everything, 0.5 keeps half of what
/// the stack held when the round of purchases began).
struct AutoplayPolicy {
  double greed = 1;

  /// What may not be spent of each stack in a round that starts with `owned`.
  std::map<int32_t, int32_t> Reserve(const std::map<int32_t, int32_t>& owned) const;
  /// The offer with the best gain per cost among those the stacks pay without going under their
  /// reserve; equal ratios go to the cheaper, then to the earlier offer. Nothing when none is
  /// affordable or worth anything.
  std::optional<size_t> Choose(const std::vector<AutoplayOffer>& offers, const std::map<int32_t, int32_t>& owned,
                               const std::map<int32_t, int32_t>& reserve) const;

  /// How much better another weapon must be before the worn one is swapped for it: a swap
  /// restarts the swing.
  static constexpr double SWAP_MARGIN = 1.1;
  /// Seconds of its promise a family is credited with at the usual return before it is tried.
  static constexpr double PRIOR_SECONDS = 20;
  /// The family to wear (0 sword, 1 bow, 2 staff): each family's `promise` per second, scaled by
  /// how its blows have really paid against their promise (the usual return of all families until
  /// it has been tried); the worn family keeps its place unless another beats it by the margin.
  static int ChooseWeapon(const std::array<double, 3>& promise, const std::array<WeaponRecord, 3>& records, int worn);

  /// Life comes back only at a clear, so a slow bleed kills as surely as a hard blow: below this
  /// share of its life the hero wants the heal and the shield in the support slots, and it gives
  /// them back once its life stands above the second share again.
  static constexpr double WARY_BELOW = 0.7;
  static constexpr double WARY_ABOVE = 0.95;
  /// Whether the hero fights warily now, at `life` over its whole life; the gap between the two
  /// shares keeps the slots from changing back and forth.
  static bool Wary(double life, bool wasWary);
};
