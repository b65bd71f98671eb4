#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.hpp"
#include "enemies/EnemyData.hpp"
#include "platform/Math.hpp"

namespace engine {
struct Texture;
}

/// One dungeon level as authored: its colour, music, waves, the templates it may spawn and its
/// background.
struct DungeonLevelData {
  /// The background picture by name; `texture` is filled when the table is loaded with a render
  /// system and stays null otherwise (headless checks of the table).
  struct BackgroundTexture {
    std::string name;
    std::shared_ptr<engine::Texture> texture;
  };

  int32_t level = 0;
  ColorType levelColorType = ColorType::Red;
  std::string bgmClipName;
  std::vector<int32_t> enemyWaveArray;  ///< one encoded value per regular wave
  std::vector<std::shared_ptr<const EnemyData>> enemyDataArr;
  BackgroundTexture backgroundTexture;
  engine::Color backgroundColor = engine::Color::White();

  /// The regular waves plus the final one.
  int32_t TotalWaveCount() const;
  /// The templates of one body size, in the order the level lists them.
  std::vector<std::shared_ptr<const EnemyData>> TemplatesOfSize(EnemySize size) const;
};
