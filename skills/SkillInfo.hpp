#pragma once
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "core/Enums.hpp"
#include "platform/render/Texture.hpp"

/// One skill as authored in the skill table. The scene keeps one copy per skill, shared by its
/// list entry, its equipped slot and the hero; only `cooldown` changes during play.
struct SkillInfo {
  /// Not shown: the screens show the localized "skill_name_<id>".
  std::string skillName_EN = "New BaseSkill";
  std::string skillName_KR = "스킬명";
  std::shared_ptr<const engine::Sprite> sprite;
  std::shared_ptr<const engine::Sprite> lockedSprite;
  std::string description_EN = "Skill description";
  std::string description_KR = "스킬 설명";
  SkillType skillType = SkillType::Str;
  /// Damage at level 0.
  int32_t skillBaseDamage = 0;
  int32_t skillDamagePerLevel = 0;
  /// Factor on the hero's attribute damage of the skill's family.
  float skillDmgMultiplier = 0;
  /// Orbs of the first level-up step, and the growth of the price per level.
  float skillUpgradeBaseCost = 0;
  float skillUpgradeCostMultiplier = 1;
  /// Mana and mana stones needed and spent per use.
  float manaCost = 0;
  int32_t manaStoneCost = 0;
  /// Seconds; a timed buff also lasts this long.
  float maxCooldown = 0;
  /// Seconds of cooldown elapsed; run-time state.
  float cooldown = 0;
  /// The skill id, a SkillId value. Public so that the table reader can author it; read it
  /// through SkillKey().
  int32_t skillKey = 0;

  int32_t SkillKey() const { return skillKey; }
  /// The part of the cooldown elapsed, 0 to 1; 0 for a skill without cooldown.
  float CoodownRate() const;

  /// The family's attribute damage of the hero for this skill; 0 for support skills or without a status.
  float AttributeDamage() const;
  /// Damage at `level`: the nearest whole number (halves to even) to the multiplier times the
  /// family's attribute damage plus the whole-number base and per-level part.
  float SkillDamage(int32_t level) const;
  /// Orbs to leave `level`: base × growth^level in single precision, nearest whole (halves to even).
  int32_t UpgradeCost(int32_t level) const;

  /// Damage for a given attribute damage, for callers that already hold it.
  static float SkillDamage(float multiplier, float attributeDamage, int32_t baseDamage, int32_t perLevel,
                           int32_t level);
  static int32_t UpgradeCost(float baseCost, float growth, int32_t level);
};

/// The support skills: SpeedUp, DefenceUp, Recharge, CriticalUp and DamageUp.
bool IsSupportSkill(int32_t skillKey);

/// The fourteen skill ids in id order, with the family each must have.
struct SkillCatalogueEntry {
  SkillId id;
  const char* name;
  SkillType family;
};
inline constexpr SkillCatalogueEntry SKILL_CATALOGUE[] = {
    {SkillId::SpeedUp, "SpeedUp", SkillType::Sup},         {SkillId::Thrust, "Thrust", SkillType::Str},
    {SkillId::SwordBeam, "SwordBeam", SkillType::Str},     {SkillId::ChargeAttack, "ChargeAttack", SkillType::Str},
    {SkillId::DoubleShot, "DoubleShot", SkillType::Dex},   {SkillId::DefenceUp, "DefenceUp", SkillType::Sup},
    {SkillId::ChargeShot, "ChargeShot", SkillType::Dex},   {SkillId::ArrowRain, "ArrowRain", SkillType::Dex},
    {SkillId::Blizzard, "Blizzard", SkillType::Int},       {SkillId::Recharge, "Recharge", SkillType::Sup},
    {SkillId::CriticalUp, "CriticalUp", SkillType::Sup},   {SkillId::DamageUp, "DamageUp", SkillType::Sup},
    {SkillId::PoisonCloud, "PoisonCloud", SkillType::Int}, {SkillId::MeteorStrike, "MeteorStrike", SkillType::Int},
};
inline constexpr int SKILL_COUNT = static_cast<int>(std::size(SKILL_CATALOGUE));

/// The catalogue entry of a skill id, or null for an id that is no skill.
const SkillCatalogueEntry* FindSkillCatalogueEntry(int32_t skillKey);
