#pragma once
#include "platform/Component.hpp"

class PlayerCharacter;

/// Owns the hero's attributes, life, mana and damage values. Lives with the main scene; a second
/// copy removes itself.
class PlayerStatusManager : public engine::Component {
 public:
  static PlayerStatusManager* instance;

  PlayerCharacter* playerCharacter = nullptr;
  float maxLife = 0;
  float CurrentLife = 0;
  /// Percent, 0 to 100.
  float CurrentCriticalChance = 0;

  void Awake() override;
  void OnDestroy() override;

  /// Half of the maximum life back after a cleared level.
  void LevelClearAddLife();
  /// The whole maximum life back after a revival.
  void SetZeroToFullLife();
};
