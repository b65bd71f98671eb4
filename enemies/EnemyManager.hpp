#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Enums.hpp"
#include "enemies/EnemyData.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Scene.hpp"

namespace engine {
struct Sprite;
}

/// Puts each wave of enemies on the spawn spots, counts the living ones, closes the ranks when a
/// front enemy dies and walks the hero to the next wave. Lives with the main scene; a second copy
/// removes itself.
class EnemyManager : public engine::Component {
 public:
  static EnemyManager* instance;

  /// Distance between neighbouring spawn spots along x; the ranks close toward spot 0.
  static constexpr float SPOT_SPACING = 0.8f;

  /// Living enemies: +1 per spawned enemy, -1 when one dies.
  int32_t currentEnemyCnt = 0;
  /// Spot 0 nearest to the hero, each next one SPOT_SPACING behind; each holds at most one enemy.
  std::vector<engine::GameObject*> enemySpawnSpot;
  /// Seconds of the hero's run between waves.
  float respawnDelay = 0.6f;
  /// Enemies of the current wave; each enemy reads it to stagger its first action.
  int32_t enemySpawnCount = 0;
  /// Scenes with enemies placed by hand.
  bool isTestMode = false;
  std::shared_ptr<const EnemyData> treasureEnemyData;
  /// Life-bar fills indexed by ColorType.
  std::vector<std::shared_ptr<const engine::Sprite>> fillColorSpriteArr;
  /// Resolves a template's name to the object tree an enemy is built from; filled by the scene
  /// builder. Without it (or when it gives nothing) the enemy is a bare object with an Enemy.
  std::function<engine::Prefab(const EnemyData&)> enemyTemplatePrefab;
  /// For the run's figures: a wave placed, an enemy placed, an enemy killed, a hit taken.
  engine::Event<> waveSpawned;
  engine::Event<> enemySpawned;
  engine::Event<> enemyKilled;
  /// The damage of each hit an enemy took, as shown.
  engine::Event<float> enemyDamaged;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Spawns the wave at the level's current wave index and advances the index.
  void EnemySpawn();
  /// The objects tagged "Enemy"; repairs a counter that disagrees, with a warning.
  int GetCurrentEnemyCount();
  void CheckCurrentEnemyCnt();
  /// No enemy, no pending respawn, counters 0.
  void ResetEnemy();
  void EnemyDeath();
  /// Called by an enemy when its death animation has finished.
  void CheckLiveEnemyCount();
  /// Closes the ranks toward spot 0.
  void SwitchPosition();
  /// The wave is gone: run to the next wave.
  void EnemyAllDeath();
  engine::Routine DelayedEnemyRespawn(float spawnDelay);
  ColorType SelectEnemyColorType(ColorType enemy, ColorType dungeon);
  /// `dungeonLevel` and `enemySize` are accepted and not used.
  void EnemySpawnOnce(engine::GameObject& spawnSpot, int32_t dungeonLevel, EnemySize enemySize,
                      ColorType enemyColorType, const std::shared_ptr<const EnemyData>& enemyData,
                      bool isSpecialBoss = false);

 private:
  /// The spot's enemy object that is not already on its way out, or null.
  static engine::GameObject* Occupant(const engine::GameObject& spot);
  /// A spot with no enemy, or whose enemy is dead (that one is destroyed now).
  bool FreeSpot(engine::GameObject& spot);
  /// Moves the enemy of spot `from` forward into spot `to`, keeping its world position.
  void MoveForward(size_t from, size_t to);

  engine::RoutineHandle delayedEnemyRespawn;
};
