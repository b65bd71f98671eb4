#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/content/GearTableLoader.hpp"
#include "app/content/ItemTableLoader.hpp"
#include "app/content/LevelTableLoader.hpp"
#include "app/content/MixTableLoader.hpp"
#include "app/content/RareItemTableLoader.hpp"
#include "app/content/SkillTableLoader.hpp"

namespace engine {
class Engine;
}

/// Turns the authored content under the assets folder into the engine's textures, sprites,
/// animations and sound clips, and reads the level, enemy, gear and item tables against them. A bad document stops the start with an error that names the file and the entry.
class ContentLoader {
 public:
  /// Rendered sounds and painted art are kept under `cacheFolder` ("audio" and "art") so that later
  /// starts skip the synthesis and the painting.
  ContentLoader(std::filesystem::path assetsFolder, std::filesystem::path cacheFolder)
      : assets_(std::move(assetsFolder)), cache_(std::move(cacheFolder)) {}

  /// Loads everything; false with `error` filled on the first bad document.
  bool LoadAll(engine::Engine& engine, std::string& error);

  /// Names of the effect and music clips registered, in load order, for the sound manager's lists.
  const std::vector<std::string>& SoundNames() const { return soundNames_; }
  const std::vector<std::string>& SongNames() const { return songNames_; }
  const LevelTableLoader::Table& Levels() const { return levels_; }
  const WeaponTables& Weapons() const { return weapons_; }
  const ArmorTables& Armors() const { return armors_; }
  const ItemTableLoader::Table& Items() const { return items_; }
  const SkillTableLoader::Table& Skills() const { return skills_; }
  const RareItemTableLoader::Table& RareItems() const { return rareItems_; }
  const MixTableLoader::Table& MixRecipes() const { return mixRecipes_; }

 private:
  bool LoadArt(engine::Engine& engine, std::string& error) const;
  bool LoadAnimations(engine::Engine& engine, std::string& error) const;
  bool LoadSounds(engine::Engine& engine, std::string& error);
  bool LoadTables(engine::Engine& engine, std::string& error);

  std::filesystem::path assets_;
  std::filesystem::path cache_;
  std::vector<std::string> soundNames_;
  std::vector<std::string> songNames_;
  LevelTableLoader::Table levels_;
  WeaponTables weapons_;
  ArmorTables armors_;
  ItemTableLoader::Table items_;
  SkillTableLoader::Table skills_;
  RareItemTableLoader::Table rareItems_;
  MixTableLoader::Table mixRecipes_;
};
