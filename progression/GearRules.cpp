/*
 * Holds the checks and steps that gear code runs around a change or an upgrade, reaching the hero
 * and the attributes through the player status singleton and keeping no state of its own.
 */
#include "progression/GearRules.hpp"

#include "combat/PlayerCharacter.hpp"
#include "progression/PlayerStatusManager.hpp"

PlayerCharacter* GearHero() {
  return PlayerStatusManager::instance != nullptr ? PlayerStatusManager::instance->playerCharacter : nullptr;
}

bool HeroBusyMoving(const PlayerCharacter& hero) {
  switch (hero.currentCharacterState) {
    case CharacterState::Run:
    case CharacterState::Die:
    case CharacterState::Revive:
    case CharacterState::IntoThePortal: return true;
    default: return false;
  }
}

void RecomputeAttributes() {
  if (PlayerStatusManager* status = PlayerStatusManager::instance) {
    status->StrengthChange();
    status->DexterityChange();
    status->IntelligenceChange();
  }
}

bool ExperiencePointLevelsUp(int32_t& exp, int32_t nextLevelUpEXP) {
  // With a need of 3, three calls raise `exp` from 0 to 3; the fourth leaves it at 3 and returns
  // true.
  if (exp + 1 <= nextLevelUpEXP) {
    exp += 1;
    return false;
  }
  return true;
}
