#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemyData.hpp"
#include "gameflow/DungeonLevelData.hpp"

namespace engine {
class AudioSystem;
class RenderSystem;
}  // namespace engine

/// Reads the enemy templates ("data/enemies.json") and the level table ("data/levels.json") under
/// the assets folder, and refuses a table the level and wave flow could not run. Every refusal
/// names the file and the entry, e.g. "assets/data/levels.json: level 37: wave 2: value 4 has no
/// enemies".
class LevelTableLoader {
 public:
  struct Table {
    std::vector<std::shared_ptr<const EnemyData>> enemyDataArr;  ///< every template, in file order
    std::shared_ptr<const EnemyData> treasureEnemyData;          ///< the one the treasure levels show
    std::vector<DungeonLevelData> dungeonLevelDataArr;           ///< levels 1..N in order

    /// The background of each block of ten levels (taken from the block's first level), in block
    /// order: the scrolling background's texture list.
    std::vector<DungeonLevelData::BackgroundTexture> BlockBackgrounds() const;
  };

  static constexpr const char* ENEMIES_FILE = "data/enemies.json";
  static constexpr const char* LEVELS_FILE = "data/levels.json";

  /// With a render system each level's background texture is looked up by name and must exist;
  /// with an audio system each level's music must be a loaded clip. Without them only the names
  /// are kept and checked for presence.
  explicit LevelTableLoader(std::filesystem::path assetsFolder, const engine::RenderSystem* render = nullptr,
                            const engine::AudioSystem* audio = nullptr)
      : assets_(std::move(assetsFolder)), render_(render), audio_(audio) {}

  /// Reads and checks both files; false with `error` filled on the first problem, `table` untouched.
  bool Load(Table& table, std::string& error) const;
  /// The same on the two documents' texts, reported under the files' names.
  bool LoadText(const std::string& enemiesText, const std::string& levelsText, Table& table, std::string& error) const;

  /// The names errors use for the two files.
  std::string EnemiesFileName() const;
  std::string LevelsFileName() const;

 private:
  std::filesystem::path assets_;
  const engine::RenderSystem* render_;
  const engine::AudioSystem* audio_;
};
