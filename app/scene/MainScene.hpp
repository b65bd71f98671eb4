#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/GearTableLoader.hpp"
#include "app/ItemTableLoader.hpp"
#include "app/MixTableLoader.hpp"
#include "app/RareItemTableLoader.hpp"
#include "app/LevelTableLoader.hpp"
#include "app/SkillTableLoader.hpp"

namespace engine {
class Scene;
}
struct BattleTally;
struct SettingsWindowLayout;
struct GearTally;
class PacingTimeline;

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
  /// Counts the battle's figures when set; must outlive the scene.
  BattleTally* tally = nullptr;
  /// Counts the upgrade tabs' purchases when set; must outlive the scene.
  GearTally* gearTally = nullptr;
  /// A run without a window answers the popups that offer a single button.
  bool headless = false;
  /// A fresh game on this level instead of the first.
  std::optional<int32_t> startLevel;
  /// The level's first wave falls at once as its last (see the command line's --clear-level).
  bool clearLevel = false;
  /// A screen to open at the start (see the command line's --screen).
  std::string openScreen;
  /// How a run without a window answers the ad offered at the hero's death.
  DeathAnswer onDeath = DeathAnswer::Decline;
  /// Told the settings window once it is built, so the app can answer its desktop-only toggles.
  std::function<void(const SettingsWindowLayout&)> onSettingsWindow;
  /// A run without a window equips and taps skills by itself.
  bool skillsAuto = false;
  /// The run plays its economy by itself, with this share of its orbs spent each round.
  bool autoplay = false;
  double greed = 1;
  /// ... and takes the seal-stone drawer's rewarded ads.
  bool watchAds = false;
  /// Told of the autoplayed run's pacing when set; must outlive the scene.
  PacingTimeline* timeline = nullptr;
  /// Set: the scene checks its invariants every game minute and writes the first broken one here.
  std::string* invariantFailure = nullptr;
};

/// Builds the main scene: the localization and sound managers, the camera fitted to the 9:16
/// picture, the game manager, the main screen's frame with its panel switcher, upgrade tabs, skill
/// pager, system popup and guide, and the battle.
void BuildMainScene(engine::Scene& scene, const MainSceneContent& content);
inline void BuildMainScene(engine::Scene& scene) { BuildMainScene(scene, MainSceneContent{}); }
