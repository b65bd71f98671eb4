#pragma once
#include <cstdint>
#include <string>

#include "core/Enums.hpp"

/// One enemy template as authored: its look and its numbers at level 0, before the enemy scales
/// them by dungeon level and rebirths. Shared read-only by every level that lists it.
struct EnemyData {
  /// Names the template object an enemy is created from; the scene builder resolves the name to
  /// the object it copies, so the record stays plain data.
  struct Template {
    std::string name;
  };

  std::string enemyName;
  Template enemyTemplate;
  int32_t healthPoint = 0;
  int32_t defence = 0;
  int32_t attakDamage = 0;
  float actionDelay = 0.0f;  ///< seconds
  EnemyType enemyType = EnemyType::Normal;
  EnemySize enemySize = EnemySize::Small;
  ColorType defaultColorType = ColorType::Red;
};
