/*
 * Derives the hero's maximum life and mana, damage and critical chance from attribute points, rare
 * items and gear, and keeps the current life and mana. Each attribute has one Change method that
 * recomputes its values and pushes them to the status tab and the info window; setters, purchases
 * and InitPlayerStatus go through these. Life and mana changes run through ChangeCurrentLife and
 * ChangeCurrentMana, which cap refills and redraw the bars. It also owns the skill dictionaries
 * and updates the slots in the scene when they change.
 */
#include "progression/PlayerStatusManager.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "combat/PlayerCharacter.hpp"
#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Math.hpp"
#include "platform/tween/TweenShortcuts.hpp"
#include "platform/ui/Slider.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/CharacterInfoWindowController.hpp"
#include "progression/OrbPayment.hpp"
#include "progression/StatusTabController.hpp"
#include "progression/WeaponSlot.hpp"
#include "skills/SkillSettingSlot.hpp"
#include "skills/SkillSlot.hpp"

// Null until the first manager's Awake and again after that manager is destroyed, so users test it
// first.
PlayerStatusManager* PlayerStatusManager::instance = nullptr;

namespace {

/// Nearest whole number, halves to the even neighbour (the default rounding mode).
float Round(float value) { return std::nearbyint(value); }

/// round(0.3 x points + weapon damage), with a decimal half going to even.
float AttributeDamage(float points, float weaponDamage) {
  // The sum is rounded once, at the end: 15 points and a weapon of 10 give 4.5 + 10 = 14.5, which
  // becomes 14.
  return static_cast<float>(engine::math::RoundDecimal(0.3 * points + weaponDamage));
}

}  // namespace

void PlayerStatusManager::Awake() {
  // A second manager removes its whole object and leaves the pointer with the first.
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
}

void PlayerStatusManager::Start() {
  // The wait must exist before the coroutine starts, because ManaRegen dereferences it without a
  // test.
  if (!manaRegenWait) manaRegenWait = engine::WaitForSeconds{manaRegenTime};
  StartCoroutine(ManaRegen());
  buffCriticalChanceMultiplier = 1;
}

void PlayerStatusManager::OnDestroy() {
  // The test matters for a duplicate removed in Awake: its destruction must not clear the pointer
  // to the surviving manager.
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Attributes

void PlayerStatusManager::SetStrength(int value) {
  // The points must be stored first, since the recomputation reads the field and takes no
  // argument.
  Strength = value;
  StrengthChange();
}

void PlayerStatusManager::SetDexterity(int value) {
  Dexterity = value;
  DexterityChange();
}

void PlayerStatusManager::SetIntelligence(int value) {
  Intelligence = value;
  IntelligenceChange();
}

bool PlayerStatusManager::AddStrength(int cost) {
  // Payment comes first, so a refusal leaves the points and the derived values as they were. The
  // cost is the caller's; one call adds one point whatever it is.
  if (!PayOrbs(ItemIndex::RedOrb, cost)) return false;
  Strength += 1;
  StrengthChange();
  return true;
}

bool PlayerStatusManager::AddDexterity(int cost) {
  if (!PayOrbs(ItemIndex::GreenOrb, cost)) return false;
  Dexterity += 1;
  DexterityChange();
  return true;
}

bool PlayerStatusManager::AddIntelligence(int cost) {
  if (!PayOrbs(ItemIndex::BlueOrb, cost)) return false;
  Intelligence += 1;
  IntelligenceChange();
  return true;
}

void PlayerStatusManager::StrengthChange() {
  // The two amounts are added in 64 bits, so large values cannot overflow before the conversion to
  // float.
  float s = static_cast<float>(int64_t{Strength} + rareItemStrength);
  // Taken before the plate's bonus joins the sum. With 20 points and a plate bonus of 10, life
  // gains 40 while damage counts 30 points.
  maxLife = Round(baseLife + 2.0f * s);
  // The plate's points hit harder but do not add life.
  if (armorSlot != nullptr && armorSlot->equippedArmorType == ArmorType::Plate) {
    s += static_cast<float>(armorSlot->currentPlateBonus);
  }
  const float sword = weaponSlot != nullptr ? weaponSlot->currentSwordDamage : 0.0f;
  StrDmg = AttributeDamage(s, sword);

  PushStatusTab("Str", Round(s));
  PushStatusTab("Life", Round(maxLife));
  PushStatusTab("StrDmg", StrDmg);
  PushInfoWindow("STR", Round(s));
  PushInfoWindow("HP", Round(maxLife));
  PushInfoWindow("STR_DMG", StrDmg);
}

// Unlike the plate and the cloth, the leather's bonus counts for everything here, as it is added
// before the critical chance.
void PlayerStatusManager::DexterityChange() {
  float d = static_cast<float>(int64_t{Dexterity} + rareItemDexterity);
  if (armorSlot != nullptr && armorSlot->equippedArmorType == ArmorType::Leather) {
    d += static_cast<float>(armorSlot->currentLeatherBonus);
  }
  // The buff multiplies the base and the points together, and the cap comes last. With a base of
  // 5, 50 points and a multiplier of 2, the chance is (5 + 0.5) x 2 = 11.
  CurrentCriticalChance = std::min((baseCriticalChance + 0.01f * d) * buffCriticalChanceMultiplier, 100.0f);
  const float bow = weaponSlot != nullptr ? weaponSlot->currentBowDamage : 0.0f;
  DexDmg = AttributeDamage(d, bow);

  PushStatusTab("Dex", Round(d));
  PushStatusTab("Crt", CurrentCriticalChance);
  PushStatusTab("DexDmg", DexDmg);
  PushInfoWindow("DEX", Round(d));
  PushInfoWindow("CRT", CurrentCriticalChance);
  PushInfoWindow("DEX_DMG", DexDmg);
}

void PlayerStatusManager::IntelligenceChange() {
  float i = static_cast<float>(int64_t{Intelligence} + rareItemIntelligence);
  // Two points are worth one mana, and the result is rounded to a whole number. As with life, the
  // current mana is not touched when the maximum moves.
  maxMana = Round(baseMana + 0.5f * i);
  // The cloth's points hit harder but do not add mana.
  if (armorSlot != nullptr && armorSlot->equippedArmorType == ArmorType::Cloth) {
    i += static_cast<float>(armorSlot->currentClothBonus);
  }
  const float staff = weaponSlot != nullptr ? weaponSlot->currentStaffDamage : 0.0f;
  IntDmg = AttributeDamage(i, staff);

  PushStatusTab("Int", Round(i));
  PushStatusTab("Mana", Round(maxMana));
  PushStatusTab("IntDmg", IntDmg);
  PushInfoWindow("INT", Round(i));
  PushInfoWindow("MP", Round(maxMana));
  PushInfoWindow("INT_DMG", IntDmg);
}

// The attributes are recomputed first because they set maxLife and maxMana, which the current
// values then copy.
void PlayerStatusManager::InitPlayerStatus() {
  StrengthChange();
  DexterityChange();
  IntelligenceChange();
  if (statusTabController != nullptr) statusTabController->InitStatsUpCost();
  CurrentLife = maxLife;
  CurrentMana = maxMana;
}

void PlayerStatusManager::PushStatusTab(const char* key, float value) {
  if (statusTabController != nullptr) statusTabController->ChangeStatusTabInfo(key, value);
}

// Both displays are optional; without one its push is skipped and the computed values still stand.
void PlayerStatusManager::PushInfoWindow(const char* key, float value) {
  if (characterInfoWindowController != nullptr) characterInfoWindowController->ChangeCharacterInfoWindowInfo(key, value);
}

// ---------------------------------------------------------------------------------------------
// Life and mana

bool PlayerStatusManager::ChangeCurrentLife(int diff, bool isAddition) {
  // False means the hit brought life to 0: with 30 life, a hit of 30 empties the bar, calls Die
  // and returns false. Healing is capped at maxLife and returns true.
  if (isAddition) {
    CurrentLife = CurrentLife + static_cast<float>(diff) >= maxLife ? maxLife : CurrentLife + static_cast<float>(diff);
    RefreshLifeBar();
    return true;
  }
  CurrentLife -= static_cast<float>(diff);
  if (CurrentLife <= 0) {
    CurrentLife = 0;
    if (lifeProgressBar != nullptr) lifeProgressBar->value(0);
    if (playerCharacter != nullptr) playerCharacter->Die();
    return false;
  }
  RefreshLifeBar();
  return true;
}

// Adding the whole maximum fills up from any life of 0 or more, as the sum is capped. maxLife is
// already rounded, so the truncation takes nothing off.
void PlayerStatusManager::SetZeroToFullLife() { ChangeCurrentLife(engine::math::SaturatingCast<int>(std::trunc(maxLife)), true); }

void PlayerStatusManager::LevelClearAddLife() { RefillWithPulse(0.5f); }

void PlayerStatusManager::RechargeLife(float rechargeRate) { RefillWithPulse(rechargeRate); }

void PlayerStatusManager::RefillWithPulse(float fraction) {
  if (lifeBar != nullptr) {
    engine::DOScale(*lifeBar, LIFE_BAR_PULSE_SCALE, LIFE_BAR_PULSE_DURATION);
    // Real time, so a pulse begun just before a pause still settles back.
    GetEngine().scheduler.DelayedCall(
        LIFE_BAR_PULSE_DURATION,
        [this] {
          // The bar is tested again because it may have been cleared between the two halves of the
          // pulse.
          if (lifeBar != nullptr) engine::DOScale(*lifeBar, LIFE_BAR_SCALE, LIFE_BAR_PULSE_DURATION);
        },
        this, true);
  }
  // The share is of the maximum, not of the missing life, and is cut to a whole number: half of
  // 105 adds 52.
  ChangeCurrentLife(engine::math::SaturatingCast<int>(std::trunc(maxLife * fraction)), true);
}

void PlayerStatusManager::ChangeCurrentMana(int diff, bool isAddition) {
  if (isAddition) {
    CurrentMana = CurrentMana + static_cast<float>(diff) >= maxMana ? maxMana : CurrentMana + static_cast<float>(diff);
  } else {
    CurrentMana -= static_cast<float>(diff);
    // No empty-mana hook: skills test the mana before they pay, so it never runs dry here.
  }
  RefreshManaBar();
}

// With isMaxLife the saved number is ignored and life fills to the present maximum, so the
// attributes must be computed first. Otherwise the number is taken as it is, without a cap.
void PlayerStatusManager::CurrentLifeLoad(float loadedLife, bool isMaxLife) {
  if (isMaxLife) {
    ChangeCurrentLife(engine::math::SaturatingCast<int>(std::trunc(maxLife)), true);
    return;
  }
  CurrentLife = loadedLife;
  RefreshLifeBar();
}

// Follows the life load: either a refill to the present maxMana or the saved number unchanged.
void PlayerStatusManager::CurrentManaLoad(float loadedMana, bool isMaxMana) {
  if (isMaxMana) {
    ChangeCurrentMana(engine::math::SaturatingCast<int>(std::trunc(maxMana)), true);
    return;
  }
  CurrentMana = loadedMana;
  RefreshManaBar();
}

float PlayerStatusManager::BarValue(float current, float max) {
  // Also keeps the division away from a maximum of zero. Rounding down means the bar is full only
  // at the maximum: 199 of 200 gives 0.99, and 1 of 200 gives 0.
  if (current <= 0 || max <= 0) return 0;
  // Multiplying first keeps whole percentages exact (57 of 100 is 57, not 56.99...).
  return static_cast<float>(std::floor(static_cast<double>(current) * 100.0 / max) / 100.0);
}

void PlayerStatusManager::RefreshLifeBar() {
  if (lifeProgressBar != nullptr) lifeProgressBar->value(BarValue(CurrentLife, maxLife));
}

void PlayerStatusManager::RefreshManaBar() {
  if (manaProgressBar != nullptr) manaProgressBar->value(BarValue(CurrentMana, maxMana));
}

// Runs as an endless coroutine. At full mana it skips the refill but goes on waiting, so
// regeneration resumes after mana is spent.
engine::Routine PlayerStatusManager::ManaRegen() {
  while (true) {
    co_await *manaRegenWait;
    if (CurrentMana < maxMana) {
      // Read on each round, so a changed bonus counts from the next refill.
      const float bonus = GameManager::instance != nullptr ? GameManager::instance->gameData.AdditionalManaRegen : 0.0f;
      // Rounding up gives at least 1 mana for any positive rate: a maximum of 110 at 0.02 is 2.2
      // and adds 3.
      ChangeCurrentMana(engine::math::SaturatingCast<int>(std::ceil(maxMana * (baseManaRegen + bonus))), true);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Skills and skill slots

engine::IntDictionary* PlayerStatusManager::GetPlayerSkill() { return playerSkill ? &*playerSkill : nullptr; }

// Null until a dictionary has been set. The pointer leads to the manager's own dictionary, so
// edits through it change the stored settings directly.
engine::IntDictionary* PlayerStatusManager::GetPlayerSkillSetting() {
  return playerSkillSetting ? &*playerSkillSetting : nullptr;
}

void PlayerStatusManager::SetPlayerSkill(engine::IntDictionary skills) {
  // Stored before the slots are initialised, so a slot that asks the manager gets the new
  // dictionary.
  playerSkill = std::move(skills);
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag("SkillSlot")) {
    if (SkillSlot* slot = object->GetComponent<SkillSlot>()) slot->InitSkillSlot();
  }
}

void PlayerStatusManager::SetPlayerSkillSetting(engine::IntDictionary skillSetting) {
  playerSkillSetting = std::move(skillSetting);
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag("SkillSettingSlot")) {
    if (SkillSettingSlot* slot = object->GetComponent<SkillSettingSlot>()) slot->InitSkillSettingSlot();
  }
}

// Returns false when the skill is already there, which keeps its level from being reset to 1, or
// when no dictionary can be had.
bool PlayerStatusManager::UnloackPlayerSkill(int key) {
  // With no dictionary yet, the saved status is loaded first; the next line tests again because
  // the load may not have supplied one.
  if (!playerSkill && SaveLoadManager::instance != nullptr) SaveLoadManager::instance->PlayerStatusManagerLoad();
  if (!playerSkill || playerSkill->Contains(key)) return false;
  playerSkill->Set(key, 1);
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag("SkillSlot")) {
    SkillSlot* slot = object->GetComponent<SkillSlot>();
    // The first slot with this key is updated and the search ends. Without such a slot the skill
    // is still unlocked and the result is true.
    if (slot == nullptr || slot->skillKey != key) continue;
    slot->skillLevel = playerSkill->Get(key, 1);
    slot->skillUnLocked = true;
    slot->UpdateSkillSlotUI();
    break;
  }
  return true;
}

// Makes no attempt to load: without a dictionary it returns false. A slot already present also
// gives false, so the skill set in it is not overwritten.
bool PlayerStatusManager::UnloackPlayerSkillSettingSlot(int slotIdx) {
  if (!playerSkillSetting || playerSkillSetting->Contains(slotIdx)) return false;
  // The value -1 stands for a slot that is unlocked but holds no skill, matching the
  // SetUnlockedAndEmpty call below.
  playerSkillSetting->Set(slotIdx, -1);
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag("SkillSettingSlot")) {
    SkillSettingSlot* slot = object->GetComponent<SkillSettingSlot>();
    if (slot == nullptr || slot->skillSettingSlotIdx != slotIdx) continue;
    slot->SetUnlockedAndEmpty();
    break;
  }
  return true;
}
