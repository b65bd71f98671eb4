#include "combat/PlayerCharacter.hpp"

void PlayerCharacter::SetCharacterState(CharacterState characterStatus) {
  if (isDie) return;
  currentCharacterState = characterStatus;
}

void PlayerCharacter::SkillEnd() { skillId = SkillId::None; }

void PlayerCharacter::PlayerTakeDamage(ColorType /*enemyAttackColorType*/, float /*enemyDamage*/) {}
