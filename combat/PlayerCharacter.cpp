#include "combat/PlayerCharacter.hpp"

void PlayerCharacter::SetCharacterState(CharacterState characterStatus) {
  if (isDie) return;
  currentCharacterState = characterStatus;
}
