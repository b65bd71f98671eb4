#include "app/BattleTally.hpp"

#include <nlohmann/json.hpp>

#include "enemies/EnemyManager.hpp"
#include "gameflow/DungeonManager.hpp"

void BattleTally::Follow(DungeonManager& dungeon, EnemyManager& enemies) {
  enemies.waveSpawned.Subscribe([this] { ++wavesSpawned; });
  enemies.enemySpawned.Subscribe([this] { ++enemiesSpawned; });
  enemies.enemyKilled.Subscribe([this] { ++enemiesKilled; });
  dungeon.levelCleared.Subscribe([this] { ++levelsCleared; });
}

void BattleTally::AddTo(nlohmann::json& report) const {
  report["dungeonLevel"] = DungeonManager::instance != nullptr ? DungeonManager::instance->DungeonLevel() : 0;
  report["levelsCleared"] = levelsCleared;
  report["wavesSpawned"] = wavesSpawned;
  report["enemiesSpawned"] = enemiesSpawned;
  report["enemiesKilled"] = enemiesKilled;
}
