#include "enemies/EnemyManager.hpp"

#include "enemies/EnemyWave.hpp"
#include "gameflow/DungeonLevelData.hpp"
#include "gameflow/DungeonManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"

EnemyManager* EnemyManager::instance = nullptr;

void EnemyManager::Awake() {
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
}

void EnemyManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void EnemyManager::EnemySpawn() {
  DungeonManager& dungeon = *DungeonManager::instance;
  const DungeonLevelData* level = dungeon.currentDungeonLevelData;
  if (level == nullptr || level->enemyWaveArray.empty()) return;
  const int32_t i = dungeon.currentWaveIdx;
  const std::vector<int32_t>& waves = level->enemyWaveArray;
  const int32_t value = i < static_cast<int32_t>(waves.size()) ? waves[i] : EnemyWave::StepUp(waves.back());
  const int32_t count = EnemyWave::Decode(value).EnemyCount();
  for (int32_t n = 0; n < count; ++n) {
    engine::GameObject* spot = n < static_cast<int32_t>(enemySpawnSpot.size()) ? enemySpawnSpot[n] : &gameObject();
    gameObject().GetScene().CreateObject("Enemy", spot).tag = "Enemy";
  }
  currentEnemyCnt = enemySpawnCount = count;
  dungeon.currentWaveIdx = i + 1;
}

int EnemyManager::GetCurrentEnemyCount() {
  const int tagged = static_cast<int>(GetEngine().FindGameObjectsWithTag("Enemy").size());
  if (tagged == 0 || tagged == currentEnemyCnt) return tagged;
  engine::Log::Warning("적 숫자 카운트 오류");
  currentEnemyCnt = tagged;
  return tagged;
}

void EnemyManager::ResetEnemy() {
  currentEnemyCnt = 0;
  enemySpawnCount = 0;
  for (engine::GameObject* enemy : GetEngine().FindGameObjectsWithTag("Enemy")) GetEngine().Destroy(enemy);
}
