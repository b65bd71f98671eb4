#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/GearTableLoader.hpp"
#include "app/ItemTableLoader.hpp"
#include "app/MixTableLoader.hpp"
#include "app/RareItemTableLoader.hpp"
#include "app/LevelTableLoader.hpp"

namespace engine {
class Scene;
}
struct BattleTally;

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
  /// The rare items and the mixer's recipes; without them the rare-item screen is empty and
  /// every mix is refused.
  const RareItemTableLoader::Table* rareItems = nullptr;
  const MixTableLoader::Table* mixRecipes = nullptr;
  /// The main screen shown first (a UIPanelController panel index).
  std::optional<int> openScreen;
  /// Counts the battle's figures when set; must outlive the scene.
  BattleTally* tally = nullptr;
  /// A run without a window answers the popups that offer a single button.
  bool headless = false;
  /// A fresh game on this level instead of the first.
  std::optional<int32_t> startLevel;
  /// How a run without a window answers the ad offered at the hero's death.
  DeathAnswer onDeath = DeathAnswer::Decline;
};

/// Builds the main scene: the localization and sound managers, the camera fitted to the 9:16
/// picture, the game manager, the main screen's frame with its panel switcher, upgrade tabs, skill
/// pager, system popup and guide, and the battle.
void BuildMainScene(engine::Scene& scene, const MainSceneContent& content);
inline void BuildMainScene(engine::Scene& scene) { BuildMainScene(scene, MainSceneContent{}); }
