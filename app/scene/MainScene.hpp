#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/content/GearTableLoader.hpp"
#include "app/content/ItemTableLoader.hpp"
#include "app/content/LevelTableLoader.hpp"
#include "app/content/MixTableLoader.hpp"
#include "app/content/RareItemTableLoader.hpp"
#include "app/content/SkillTableLoader.hpp"
#include "app/screens/UpgradeTabsLayout.hpp"

namespace engine {
class Scene;
}
struct SettingsWindowLayout;
class DungeonManager;
class EnemyManager;
class GameManager;
class InventoryManager;
class MixButton;
class PlayerCharacter;

/// Name of the scene in which the whole game runs.
inline constexpr const char* kMainSceneName = "1 - Main Scene";

/// The loaded clips the scene's sound manager plays, by name.
struct MainSceneSounds {
  std::vector<std::string> effects;
  std::vector<std::string> songs;
};

/// What the main scene is built from. Without a level table the scene has no battle: the frame
/// alone, for its own checks.
struct MainSceneContent {
  MainSceneSounds sounds;
  const LevelTableLoader::Table* levels = nullptr;
  /// The hero's gear; without them its slots hold default records.
  const WeaponTables* weapons = nullptr;
  const ArmorTables* armors = nullptr;
  /// The stacks' item definitions; without them the stacks hold none.
  const ItemTableLoader::Table* items = nullptr;
  /// The skill records; the scene keeps its own copy. Without them the skills list is empty.
  const SkillTableLoader::Table* skills = nullptr;
  /// The rare items and the mixer's recipes; without them the rare-item screen is empty and
  /// every mix is refused.
  const RareItemTableLoader::Table* rareItems = nullptr;
  const MixTableLoader::Table* mixRecipes = nullptr;
  /// A fresh game on this level instead of the first.
  std::optional<int32_t> startLevel;
  /// The level's first wave falls at once as its last (see the command line's --clear-level).
  bool clearLevel = false;
  /// A screen to open at the start (see the command line's --screen).
  std::string openScreen;
  /// Told the settings window once it is built, so the app can answer its desktop-only toggles.
  std::function<void(const SettingsWindowLayout&)> onSettingsWindow;
  /// Told of the built parts just before the save loads into them, so that a watcher counts
  /// what the load changes too.
  std::function<void(const struct MainSceneParts&)> beforeLoad;
};

class ContentLoader;
/// Everything the loaded content gives the scene: sounds, levels, gear, items, skills, rare items
/// and the mixer's recipes; the loader must outlive the scene.
MainSceneContent MainSceneContentOf(const ContentLoader& loaded);

/// The battle of a built main scene; none in a scene without levels.
struct MainSceneBattle {
  DungeonManager* dungeon = nullptr;
  EnemyManager* enemies = nullptr;
  PlayerCharacter* hero = nullptr;
};

/// The parts of a built main scene that the tools around the game watch.
struct MainSceneParts {
  GameManager* gameManager = nullptr;
  InventoryManager* inventory = nullptr;
  MixButton* mixButton = nullptr;
  UpgradeTabsLayout upgradeTabs;
  MainSceneBattle battle;
};

/// Builds the main scene: the localization and sound managers, the camera fitted to the 9:16
/// picture, the game manager, the main screen's frame with its panel switcher, upgrade tabs, skill
/// pager, system popup and guide, and the battle.
MainSceneParts BuildMainScene(engine::Scene& scene, const MainSceneContent& content);
inline MainSceneParts BuildMainScene(engine::Scene& scene) { return BuildMainScene(scene, MainSceneContent{}); }
