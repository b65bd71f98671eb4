#pragma once
#include "platform/Math.hpp"

namespace engine {
class Button;
class GameObject;
class Scene;
}  // namespace engine
class UpgradeStatsMultiplierController;
class UpgradeEquipmentMultiplierController;
class UpgradeSkillsMultiplierController;
class CombinationMultiplierController;
class RareItemMultiplierController;
struct MainScreenLayout;

/// The x1 / x10 / x100 buttons of one upgrade screen.
struct MultiplierRowLayout {
  static constexpr engine::Vector2 kSize{246, 50};
  engine::GameObject* row = nullptr;
  engine::Button* buttons[3] = {};
};

/// Builds the three buttons, with the padlocks on x10 and x100, under `row` and binds them to
/// `controller` (already on `row`).
MultiplierRowLayout BuildMultiplierRow(engine::Scene& scene, engine::GameObject& row,
                                       UpgradeStatsMultiplierController& controller);

/// The rows of the five upgrade screens. Each screen takes its multiplier by setting `deliver`.
struct MultiplierRows {
  UpgradeStatsMultiplierController* stats = nullptr;
  UpgradeEquipmentMultiplierController* equipment = nullptr;
  UpgradeSkillsMultiplierController* skills = nullptr;
  CombinationMultiplierController* combination = nullptr;
  RareItemMultiplierController* rareItem = nullptr;
};

/// Puts a row at the foot of the stats, equipment and skills pages and of the combination and
/// rare-item screens.
MultiplierRows AddMultiplierRows(engine::Scene& scene, const MainScreenLayout& layout);
