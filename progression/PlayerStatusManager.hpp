#pragma once
#include "platform/Component.hpp"

/// The hero's life, mana and damage values. Only the life refills of the level flow so far.
class PlayerStatusManager : public engine::Component {
 public:
  static PlayerStatusManager* instance;

  float maxLife = 0;
  float CurrentLife = 0;

  void Awake() override;
  void OnDestroy() override;

  /// Half of the maximum life back after a cleared level.
  void LevelClearAddLife();
  /// The whole maximum life back after a revival.
  void SetZeroToFullLife();
};
