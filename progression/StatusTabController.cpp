/*
 * Shows the three attributes with their derived values and sells points in them. Values arrive by
 * string key and land in the texts that Awake() registered, so a value pushed before it has run is
 * dropped. Prices come from the points PlayerStatusManager holds at the moment of asking. A buy
 * press therefore asks again before each single purchase, then rewrites the price text once and
 * reports the number bought in one event.
 */
#include "progression/StatusTabController.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/NumberFormat.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/PurchaseRun.hpp"

void StatusTabController::Awake() {
  statusTab = GetEngine().FindWithTag("StatusTab");
  const std::pair<const char*, engine::Text*> texts[] = {{"Str", Str}, {"Life", Life}, {"StrDmg", StrDmg},
                                                         {"Dex", Dex}, {"Crt", Crt},   {"DexDmg", DexDmg},
                                                         {"Int", Int}, {"Mana", Mana}, {"IntDmg", IntDmg}};
  for (const auto& [key, text] : texts) {
    // A text that is not assigned gets no entry, so its key is later ignored like an unknown one.
    if (text != nullptr) statusTabTextDict[key] = text;
  }
}

void StatusTabController::ChangeStatusTabInfo(const std::string& keyStr, float changeValue) {
  const auto found = statusTabTextDict.find(keyStr);
  if (found == statusTabTextDict.end() || found->second == nullptr) return;
  const Language language = number_format::CurrentLanguage();
  found->second->text = keyStr == "Crt" ? number_format::Grouped(changeValue, 2, language) + "%"
                                        : number_format::Whole(changeValue, language);
}

int StatusTabController::CalcCost(Stats stats) const {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return 0;
  int points = 0;
  switch (stats) {
    case Stats::Strength: points = status->Strength; break;
    case Stats::Dexterity: points = status->Dexterity; break;
    case Stats::Intelligence: points = status->Intelligence; break;
    default: return 0;
  }
  return CostAt(points);
}

int StatusTabController::CostAt(int points) {
  if (points <= 0) return 0;
  // ceil(0.1 P) less its floored half, in whole numbers: single precision drifts for large P.
  const int c = points / 10 + (points % 10 != 0 ? 1 : 0);
  // At 45 points c is 5, less 2, so the next point costs 3. At 20 points it is 2 less 1, so 1, and
  // at 21 points 3 less 1, so 2.
  return c - c / 2;
}

RunPrice StatusTabController::PriceOfRun(Stats stats, int units, long long orbs) const {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return {};
  int points = 0;
  switch (stats) {
    case Stats::Strength: points = status->Strength; break;
    case Stats::Dexterity: points = status->Dexterity; break;
    case Stats::Intelligence: points = status->Intelligence; break;
    default: return {};
  }
  // `points` is a local copy, so counting it up previews the prices without touching the
  // attribute: from 19 points, three units cost 1, 1 and 2, together 4. The leading :: is needed
  // because this member hides the free function of the same name.
  return ::PriceOfRun(units, orbs, [&points] { return static_cast<long long>(CostAt(points++)); });
}

engine::Text* StatusTabController::CostText(Stats stats) const {
  switch (stats) {
    case Stats::Strength: return strUpCost;
    case Stats::Dexterity: return dexUpCost;
    case Stats::Intelligence: return intUpCost;
  }
  return nullptr;
}

void StatusTabController::InitStatsUpCost() {
  for (Stats stats : {Stats::Strength, Stats::Dexterity, Stats::Intelligence}) {
    if (engine::Text* text = CostText(stats)) text->text = std::to_string(CalcCost(stats));
  }
}

void StatusTabController::StrUpClick() { Buy(Stats::Strength); }
void StatusTabController::DexUpClick() { Buy(Stats::Dexterity); }
void StatusTabController::IntUpClick() { Buy(Stats::Intelligence); }

void StatusTabController::Buy(Stats stats) {
  PlayerStatusManager* status = PlayerStatusManager::instance;
  // The cost is worked out inside the lambda because each bought point can raise the price of the
  // next. Without a status manager the first attempt fails, so the press ends as a refusal.
  const int bought = RunPurchases(multiplierNumber, [&] {
    if (status == nullptr) return false;
    const int cost = CalcCost(stats);
    switch (stats) {
      case Stats::Strength: return status->AddStrength(cost);
      case Stats::Dexterity: return status->AddDexterity(cost);
      case Stats::Intelligence: return status->AddIntelligence(cost);
    }
    return false;
  });
  if (engine::Text* text = CostText(stats)) text->text = std::to_string(CalcCost(stats));
  if (bought > 0) pointsBought.Invoke(stats, bought);
}
