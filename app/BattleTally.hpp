#pragma once
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

class DungeonManager;
class EnemyManager;

/// The battle's figures for the run report, counted from the events the level flow raises.
struct BattleTally {
  int32_t levelsCleared = 0;
  int32_t wavesSpawned = 0;
  int32_t enemiesSpawned = 0;
  int32_t enemiesKilled = 0;

  /// Counts from now on; the tally must outlive both managers.
  void Follow(DungeonManager& dungeon, EnemyManager& enemies);
  /// Adds the figures under their own names, with the level the dungeon is on.
  void AddTo(nlohmann::json& report) const;
};
