#pragma once
#include "core/Enums.hpp"
#include "platform/Component.hpp"

namespace engine {
class GameObject;
}

/// The hero: its state loop, its hits and the damage it takes.
class PlayerCharacter : public engine::Component {
 public:
  /// The hero's root; the wave flow slides it sideways.
  engine::GameObject* playerCharacterTransform = nullptr;
  /// The melee hit volume in front of the hero.
  engine::GameObject* meleeCollider = nullptr;
  /// The skill whose animation is in progress.
  SkillId skillId = SkillId::None;
  float DamageUpBuffMultiplier = 1;
  float CriticalHitDamageMultiplier = 2;
  /// Latched by the death; while set every state request is ignored.
  bool isDie = false;
  CharacterState currentCharacterState = CharacterState::Idle;

  void SetCharacterState(CharacterState characterStatus);
  void SkillEnd();
  void PlayerTakeDamage(ColorType enemyAttackColorType, float enemyDamage);
};
