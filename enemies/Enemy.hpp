#pragma once
#include "core/Enums.hpp"
#include "platform/Component.hpp"

/// An enemy on the field; the hero's hits arrive here.
class Enemy : public engine::Component {
 public:
  /// The damage intake of one hit of the hero, before colour advantage, buffs, defence and criticals.
  virtual void EnemyTakeDamage(ColorType playerAttackColorType, float playerDamage);
};
