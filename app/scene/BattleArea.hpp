#pragma once
#include <memory>

#include "app/content/GearTableLoader.hpp"
#include "app/content/LevelTableLoader.hpp"
#include "app/scene/HeroPrefab.hpp"

namespace engine {
class CanvasGroup;
class Scene;
}  // namespace engine
class DungeonManager;
class EnemyManager;
class PlayerCharacter;
class PlayerStatusManager;
class RebirthController;
struct MainScreenLayout;

/// The world of the battle area: world units, y up, on the camera that sees 10 units of height.
namespace BattleField {
/// The battle area spans the top 40 % of the picture: from the top edge down to y = 1.
inline constexpr float kTop = 5.0f;
inline constexpr float kBottom = 1.0f;
inline constexpr float kWidth = 10.0f * 9.0f / 16.0f;
/// Where the feet of the hero and the enemies rest: the middle of the floor band.
inline constexpr float kGroundY = 1.45f;
inline constexpr float kHeroX = -1.3f;
/// The spot nearest the hero; the others follow 0.8 apart.
inline constexpr float kFirstSpotX = 0.4f;
}  // namespace BattleField

/// The objects of the battle that the rest of the scene hooks into.
struct BattleArea {
  DungeonManager* dungeon = nullptr;
  EnemyManager* enemies = nullptr;
  PlayerCharacter* hero = nullptr;
  /// The hero with its weapon and armor slots and its life and mana bars.
  HeroParts heroParts;
  PlayerStatusManager* status = nullptr;
  /// The rebirth's staging with its warlock and portal.
  RebirthController* rebirth = nullptr;
  /// The hero's life and mana bars as one group, which the rebirth fades.
  engine::CanvasGroup* heroBars = nullptr;
};

/// Builds the dungeon's level flow, its scrolling background, the enemy spawn spots and the hero
/// with its gear slots in `scene`, showing the level number and icon in the frame's top bar. The
/// level table is copied into the dungeon manager. The hero starts with the status of a first
/// start (a full life of 220).
BattleArea BuildBattleArea(engine::Scene& scene, const LevelTableLoader::Table& levels, const WeaponTables& weapons,
                           const ArmorTables& armors, MainScreenLayout& frame);

struct UpgradeTabsLayout;
/// Hands the upgrade tabs' controllers to the player status and the weapon and armor slots, before
/// the load.
void ConnectUpgradeTabs(const UpgradeTabsLayout& tabs, const BattleArea& battle);
