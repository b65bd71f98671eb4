/*
 * Turns a skill's authored numbers and the hero's current attribute damage into its cooldown
 * fraction, damage and upgrade price. The member overloads gather their inputs and forward to the
 * static ones, where the rounding is done, so both ways in agree. The key lookups scan the fixed
 * catalogue and need no skill record.
 */
#include "skills/SkillInfo.hpp"

#include <algorithm>
#include <cmath>

#include "progression/PlayerStatusManager.hpp"
#include "platform/Math.hpp"

float SkillInfo::CoodownRate() const {
  // Also keeps the division below from running on zero.
  if (maxCooldown <= 0) return 0;
  return std::clamp(cooldown / maxCooldown, 0.0f, 1.0f);
}

float SkillInfo::AttributeDamage() const {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return 0;
  switch (skillType) {
    case SkillType::Str: return status->StrDmg;
    case SkillType::Dex: return status->DexDmg;
    case SkillType::Int: return status->IntDmg;
    case SkillType::Sup: return 0;
  }
  // Reached only when the type holds none of the values above.
  return 0;
}

float SkillInfo::SkillDamage(int32_t level) const {
  return SkillDamage(skillDmgMultiplier, AttributeDamage(), skillBaseDamage, skillDamagePerLevel, level);
}

int32_t SkillInfo::UpgradeCost(int32_t level) const {
  return UpgradeCost(skillUpgradeBaseCost, skillUpgradeCostMultiplier, level);
}

// Multiplier 1.5, attribute damage 11, base 10 and 3 per level at level 2: 16.5 + 16 = 32.5,
// rounded to 32.
float SkillInfo::SkillDamage(float multiplier, float attributeDamage, int32_t baseDamage, int32_t perLevel,
                             int32_t level) {
  // In 64 bits: a level read from outside may be anything.
  const int64_t levelled = int64_t{baseDamage} + int64_t{level} * perLevel;
  // The default rounding mode sends halves to the even neighbour.
  return std::nearbyint(multiplier * attributeDamage + static_cast<float>(levelled));
}

int32_t SkillInfo::UpgradeCost(float baseCost, float growth, int32_t level) {
  // Single precision on purpose: the float overload of pow, not the double one.
  const float cost = baseCost * std::pow(growth, static_cast<float>(level));
  // Base 5 and growth 1.5 at level 2 give 11.25, so 11. A plain cast of a float beyond the
  // integer's range would be undefined.
  return engine::math::SaturatingCast<int32_t>(std::nearbyint(cost));
}

bool IsSupportSkill(int32_t skillKey) {
  const SkillCatalogueEntry* entry = FindSkillCatalogueEntry(skillKey);
  return entry != nullptr && entry->family == SkillType::Sup;
}

const SkillCatalogueEntry* FindSkillCatalogueEntry(int32_t skillKey) {
  for (const SkillCatalogueEntry& entry : SKILL_CATALOGUE) {
    if (static_cast<int32_t>(entry.id) == skillKey) return &entry;
  }
  return nullptr;
}
