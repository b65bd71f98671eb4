#pragma once
#include <cstdint>

#include "gameflow/DungeonLevelData.hpp"
#include "platform/Component.hpp"

class PlayerCharacter;

/// Runs the level flow: which level is played, its waves and the background. Survives scene
/// loads; a second copy removes itself.
class DungeonManager : public engine::Component {
 public:
  static DungeonManager* instance;

  /// The hero, found at scene start on the object tagged "Player".
  PlayerCharacter* playerChracter = nullptr;
  /// Data of the current level; null before the first level is built.
  const DungeonLevelData* currentDungeonLevelData = nullptr;
  /// The regular waves plus the final one.
  int32_t currentLevelTotalWaveCount = 0;
  /// Index of the next wave to spawn; the enemy manager advances it.
  int32_t currentWaveIdx = 0;

  void Awake() override;
  void OnDestroy() override;

  int32_t DungeonLevel() const { return dungeonLevel; }
  void DungeonLevel(int32_t level);

  /// The hero, or null with the error "PlayerCharacter is Null".
  PlayerCharacter* GetPlayer() const;
  void BackGroundMovingForward();
  void BackGroundMovingStop();
  /// The last wave is beaten: the next level, or the rebirth after the last one.
  bool ClearCurrentLevel();

 private:
  int32_t dungeonLevel = 1;
};
