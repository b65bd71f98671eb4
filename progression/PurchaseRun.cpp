/*
 * Carries out and prices buy presses that may cover several units. One part repeats the caller's
 * purchase until it fails or the run is full, then gives one sound and at most one notice for the
 * whole press. The other adds up coming prices without buying anything and turns the result into
 * button text.
 */
#include "progression/PurchaseRun.hpp"

#include <string>

#include "presentation/NoticeLine.hpp"
#include "presentation/SoundManager.hpp"

namespace {

void PlayEffect(const char* clip) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(clip, SoundType::SFX);
}

}  // namespace

int RunPurchases(MulNum multiplierNumber, const std::function<bool()>& attempt) {
  const int n = ToInt(multiplierNumber);
  int bought = 0;
  while (bought < n && attempt()) ++bought;
  // A press that asks for nothing still answers with the click.
  PlayEffect(n > 0 && bought == 0 ? "Click_Electronic_02 (Can't)" : "DM-CGS-01 (Click)");
  if (const SoundManager* sound = SoundManager::instance; sound != nullptr && n > 0) {
    if (bought == 0) {
      NoticeLine::Post(*sound, "notice_no_orbs", NoticeLine::Kind::Refusal);
    } else if (bought < n) {
      NoticeLine::Post(*sound, "notice_bought_fewer", NoticeLine::Kind::Loss, std::to_string(bought));
    }
  }
  return bought;
}

RunPrice PriceOfRun(int units, long long orbs, const std::function<long long()>& nextPrice) {
  RunPrice price;
  // With prices 5, 5 and 6 and 10 orbs, `total` ends at 16 while the affordable part stays at 2
  // units for 10, which RunLabel() shows as 10 and a count of 2.
  for (int k = 0; k < units; ++k) {
    const long long cost = nextPrice();
    if (cost < 0) break;
    price.total += cost;
    if (price.affordable == k && price.total <= orbs) {
      price.affordable = k + 1;
      price.affordableTotal = price.total;
    }
  }
  return price;
}

std::string RunLabel(int units, const RunPrice& run) {
  if (units <= 1 || run.affordable <= 0 || run.affordable >= units) return std::to_string(run.total);
  return std::to_string(run.affordableTotal) + " \u00d7" + std::to_string(run.affordable);
}
