#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.hpp"

namespace engine {
class GameObject;
}

/// Spawns the waves of the current level on the spawn spots. So far a wave is placed as plain
/// objects tagged "Enemy", one per enemy the wave value asks for.
class EnemyManager : public engine::Component {
 public:
  static EnemyManager* instance;

  int32_t currentEnemyCnt = 0;
  std::vector<engine::GameObject*> enemySpawnSpot;
  int32_t enemySpawnCount = 0;

  void Awake() override;
  void OnDestroy() override;

  /// Spawns the wave at the level's current wave index and advances that index.
  void EnemySpawn();
  /// The objects tagged "Enemy"; repairs the counter when it disagrees.
  int GetCurrentEnemyCount();
  /// No enemy left, counters 0.
  void ResetEnemy();
};
