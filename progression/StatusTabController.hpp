#pragma once
#include <map>
#include <string>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "progression/PurchaseRun.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

/// The stat tab: the three attributes with their derived values, and the points for sale.
class StatusTabController : public engine::Component {
 public:
  engine::GameObject* strength = nullptr;
  engine::GameObject* dexterity = nullptr;
  engine::GameObject* intelligence = nullptr;

  engine::Text* Str = nullptr;
  engine::Text* Life = nullptr;
  engine::Text* StrDmg = nullptr;
  engine::Button* strUp = nullptr;
  engine::Text* strUpCost = nullptr;
  engine::Text* Dex = nullptr;
  engine::Text* Crt = nullptr;
  engine::Text* DexDmg = nullptr;
  engine::Button* dexUp = nullptr;
  engine::Text* dexUpCost = nullptr;
  engine::Text* Int = nullptr;
  engine::Text* Mana = nullptr;
  engine::Text* IntDmg = nullptr;
  engine::Button* intUp = nullptr;
  engine::Text* intUpCost = nullptr;

  /// Key to the text it fills.
  std::map<std::string, engine::Text*, std::less<>> statusTabTextDict;

  static constexpr float costMultiplier = 0.1f;
  static constexpr float saleMultiplier = 0.5f;
  /// Points bought per press.
  MulNum multiplierNumber = MulNum::One;

  /// Raised after a press with the attribute and the points it bought, when any.
  engine::Event<Stats, int> pointsBought;

  /// Finds the object tagged "StatusTab" and fills the key dictionary from the texts.
  void Awake() override;

  /// Fills the text of `keyStr` ("Str", "Life", "StrDmg", "Dex", "Crt", ...); other keys do nothing.
  void ChangeStatusTabInfo(const std::string& keyStr, float changeValue);
  /// Price of the next point: ceil(P / 20) of the points bought, 0 for none or another value.
  int CalcCost(Stats stats) const;
  /// The price of the next point at `points` points.
  static int CostAt(int points);

  /// The next `units` points of `stats` together: what they cost, and how many of them `orbs` pay.
  RunPrice PriceOfRun(Stats stats, int units, long long orbs) const;
  /// Refreshes the three price texts.
  void InitStatsUpCost();
  /// The buy buttons.
  void StrUpClick();
  void DexUpClick();
  void IntUpClick();

 private:
  void Buy(Stats stats);
  engine::Text* CostText(Stats stats) const;

  engine::GameObject* statusTab = nullptr;
};
