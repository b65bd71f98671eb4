#pragma once
#include <functional>
#include <string>

#include "core/Enums.hpp"

/// A press of a buy button in the upgrade tabs: up to `multiplierNumber` single purchases, each
/// priced anew by `attempt`, stopping at the first that fails. Plays the click once at the end,
/// or the refusal when the very first purchase failed. Returns how many went through.
int RunPurchases(MulNum multiplierNumber, const std::function<bool()>& attempt);

/// What the next purchases of a run cost together, and how many of them (for how much) the orbs
/// held pay, counted from the first since a run stops at the first it cannot pay.
struct RunPrice {
  long long total = 0;
  int affordable = 0;
  long long affordableTotal = 0;
};
/// Prices up to `units` purchases, asking `nextPrice` for each in turn; a negative price means no
/// more can be bought (an item at its top level), and ends the run there.
RunPrice PriceOfRun(int units, long long orbs, const std::function<long long()>& nextPrice);
/// A run's price for its button: the total, or, when the orbs pay for fewer units, the price of
/// those and how many ("40 ×8"), so the button says what a press will buy.
std::string RunLabel(int units, const RunPrice& run);
