#pragma once
#include <cstdint>

class PlayerCharacter;

/// The rules the weapon and the armor slots share.

/// The hero the gear dresses, or null before the player status knows it.
PlayerCharacter* GearHero();
/// Whether the hero's state refuses a change of gear: running, dying, reviving or entering the
/// portal. Standing and fighting allow it.
bool HeroBusyMoving(const PlayerCharacter& hero);
/// Recomputes the three attributes after a level or the worn armor changed.
void RecomputeAttributes();
/// One bought experience point: it fills `exp` up to `nextLevelUpEXP`; the point after that is the
/// level-up, returned true for the caller to run (which sets the experience back to 0).
bool ExperiencePointLevelsUp(int32_t& exp, int32_t nextLevelUpEXP);
