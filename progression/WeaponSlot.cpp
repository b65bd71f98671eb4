/*
 * Keeps level, experience, damage and a copied table record for each of three weapons, and tracks
 * which one is equipped. Operations that treat the weapons alike go through a Track of pointers
 * into the slot's own fields, and TakeRecord() is the step that moves a weapon to a level's
 * record. The constructor sets up the starting levels; after a load, LoadComplete() must run to
 * bring records, texts and the equipped weapon in line with the loaded levels. Upgrades pay first,
 * then add experience, and a level-up passes the new values on to the tab, the attributes and the
 * hero.
 */
#include "progression/WeaponSlot.hpp"

#include <utility>

#include "combat/PlayerCharacter.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/EquipmentTabController.hpp"
#include "progression/GearRules.hpp"
#include "progression/OrbPayment.hpp"
#include "progression/WeaponSwapController.hpp"

namespace {

/// The first record of `level`, or null when the table has none.
const Weapon* RecordOfLevel(const std::vector<Weapon>& records, int32_t level) {
  // Matches the level stored in the record, not its position, so the table needs no particular
  // order here. The result points into the vector and holds only while that is unchanged.
  for (const Weapon& record : records) {
    if (record.weaponLevel == level) return &record;
  }
  return nullptr;
}

ItemIndex OrbOf(WeaponType weaponType) {
  switch (weaponType) {
    case WeaponType::Bow: return ItemIndex::GreenOrb;
    case WeaponType::Staff: return ItemIndex::BlueOrb;
    default: return ItemIndex::RedOrb;
  }
}

ColorType ColorOf(WeaponType weaponType) {
  switch (weaponType) {
    case WeaponType::Bow: return ColorType::Green;
    case WeaponType::Staff: return ColorType::Blue;
    default: return ColorType::Red;
  }
}

/// The prefix of the weapon's texts on the equipment tab.
const char* TabPrefix(WeaponType weaponType) {
  switch (weaponType) {
    case WeaponType::Bow: return "DexWeapon";
    case WeaponType::Staff: return "IntWeapon";
    default: return "StrWeapon";
  }
}

}  // namespace

WeaponSlot::WeaponSlot(std::vector<Weapon> swords, std::vector<Weapon> bows, std::vector<Weapon> staffs)
    : swordArr(std::move(swords)), bowArr(std::move(bows)), staffArr(std::move(staffs)) {
  for (WeaponType type : {WeaponType::Sword, WeaponType::Bow, WeaponType::Staff}) {
    Track track;
    if (TrackOf(type, track)) TakeRecord(type, track, *track.level);
  }
  // The sword's damage, because `equippedWeaponType` starts as Sword.
  equippedWeaponDamage = currentSwordDamage;
}

// Points `track` at the live fields of one weapon, so writes through it change the slot itself.
// For a value outside the three it returns false and leaves `track` as it was, so callers must
// check the result before following its pointers.
bool WeaponSlot::TrackOf(WeaponType weaponType, Track& track) {
  switch (weaponType) {
    case WeaponType::Sword:
      track = {&swordArr, &currentSwordLevel, &currentSwordEXP, &nextLevelUpSwordEXP, &currentSwordDamage,
               &currentSwordData};
      return true;
    case WeaponType::Bow:
      track = {&bowArr, &currentBowLevel, &currentBowEXP, &nextLevelUpBowEXP, &currentBowDamage, &currentBowData};
      return true;
    case WeaponType::Staff:
      track = {&staffArr, &currentStaffLevel, &currentStaffEXP, &nextLevelUpStaffEXP, &currentStaffDamage,
               &currentStaffData};
      return true;
  }
  return false;
}

// Copies level, damage, requirement and the whole record together, so they cannot disagree. When
// the level has no record, nothing changes. Experience is left to the caller: a load keeps it, a
// level-up clears it.
bool WeaponSlot::TakeRecord(WeaponType weaponType, const Track& track, int32_t level) {
  const Weapon* record = RecordOfLevel(*track.records, level);
  if (record == nullptr) return false;
  *track.data = *record;
  *track.nextExp = record->levelUpEXP;
  *track.level = record->weaponLevel;
  *track.damage = record->weaponDamage;
  if (equipmentTabController != nullptr) {
    if (engine::Image* image = equipmentTabController->WeaponImage(weaponType)) image->sprite = record->iconSprite;
  }
  return true;
}

void WeaponSlot::ShowTabTexts(WeaponType weaponType) {
  if (equipmentTabController == nullptr) return;
  // The prefix and suffix form the tab's key, for example "DexWeaponLevel" for the bow.
  const std::string prefix = TabPrefix(weaponType);
  equipmentTabController->ChangeEquipmentTabInfo(prefix + "Level", static_cast<float>(CurrentLevel(weaponType)));
  equipmentTabController->ChangeEquipmentTabInfo(prefix + "Damage", CurrentDamage(weaponType));
}

void WeaponSlot::LoadComplete() {
  for (WeaponType type : {WeaponType::Sword, WeaponType::Bow, WeaponType::Staff}) {
    Track track;
    if (!TrackOf(type, track)) continue;
    if (*track.level <= 0) *track.level = 1;
    TakeRecord(type, track, *track.level);  // the loaded experience stays as it was
    ShowTabTexts(type);
  }
  // Must come before `weaponSlotInitComplete` is set: with the flag up, EquipWeapon() would return
  // at once for the type that is already stored, and the loaded weapon's damage and colour would
  // not be applied.
  EquipWeapon(equippedWeaponType);
  if (weaponSwapController != nullptr) weaponSwapController->InitAndChangeWeaponUI(equippedWeaponType);
  weaponSlotInitComplete = true;
}

void WeaponSlot::EquipWeapon(WeaponType weaponType) {
  if (weaponType == equippedWeaponType && weaponSlotInitComplete) return;
  PlayerCharacter* hero = GearHero();
  // A refusal here comes before any field is written, so the slot keeps describing the old weapon.
  // Without a hero the checks are skipped and the slot still changes.
  if (hero != nullptr && HeroBusyMoving(*hero)) return;
  if (hero != nullptr && weaponSlotInitComplete && (hero->skillId != SkillId::None || hero->nowSkillUsing)) return;

  equippedWeaponType = weaponType;
  equippedWeaponDamage = CurrentDamage(weaponType);
  equippedWeaponColorType = ColorOf(weaponType);
  if (weaponSwapController != nullptr) weaponSwapController->InitAndChangeWeaponUI(equippedWeaponType);
  if (hero != nullptr) hero->ChangeWeapon(equippedWeaponType);
}

bool WeaponSlot::UpgradeWeapon(WeaponType weaponType, int cost) {
  Track track;
  // The level is checked before paying, so a press at level 11 costs no orbs.
  if (!TrackOf(weaponType, track) || *track.level >= WEAPON_MAX_LEVEL) return false;
  if (!PayOrbs(OrbOf(weaponType), cost)) return false;
  if (ExperiencePointLevelsUp(*track.exp, *track.nextExp)) WeaponLevelUp(weaponType);
  return true;
}

void WeaponSlot::WeaponLevelUp(WeaponType weaponType) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play("Click 3", SoundType::SFX);
  Track track;
  // `level` is passed by value, so the sum is fixed before TakeRecord() overwrites the field it
  // came from. Without a record for the next level, the level and experience stay, but the sound
  // has played and the steps below still run.
  if (TrackOf(weaponType, track) && TakeRecord(weaponType, track, *track.level + 1)) {
    *track.exp = 0;
    ShowTabTexts(weaponType);
  }
  // `equippedWeaponDamage` is a separate copy and would go stale if the equipped weapon is the one
  // that levelled up.
  equippedWeaponDamage = CurrentDamage(equippedWeaponType);
  RecomputeAttributes();
  if (weaponSwapController != nullptr) weaponSwapController->ChangeWeaponLvTextAndIconImg();
  if (PlayerCharacter* hero = GearHero()) hero->WeaponLevelUp(weaponType);
}

// The pointer leads to the slot's own record, which TakeRecord() overwrites in place, so a held
// pointer shows the new level's data after a level-up.
const Weapon* WeaponSlot::CurrentData(WeaponType weaponType) const {
  switch (weaponType) {
    case WeaponType::Sword: return &currentSwordData;
    case WeaponType::Bow: return &currentBowData;
    case WeaponType::Staff: return &currentStaffData;
  }
  return nullptr;
}

int32_t WeaponSlot::CurrentLevel(WeaponType weaponType) const {
  switch (weaponType) {
    case WeaponType::Sword: return currentSwordLevel;
    case WeaponType::Bow: return currentBowLevel;
    case WeaponType::Staff: return currentStaffLevel;
  }
  return 0;
}

int32_t WeaponSlot::CurrentEXP(WeaponType weaponType) const {
  switch (weaponType) {
    case WeaponType::Sword: return currentSwordEXP;
    case WeaponType::Bow: return currentBowEXP;
    case WeaponType::Staff: return currentStaffEXP;
  }
  return 0;
}

// Reads the table rather than the current state, so it can answer for levels the weapon has not
// reached.
int32_t WeaponSlot::LevelUpEXPAt(WeaponType weaponType, int32_t level) const {
  const std::vector<Weapon>* records = nullptr;
  switch (weaponType) {
    case WeaponType::Sword: records = &swordArr; break;
    case WeaponType::Bow: records = &bowArr; break;
    case WeaponType::Staff: records = &staffArr; break;
  }
  const Weapon* record = records != nullptr ? RecordOfLevel(*records, level) : nullptr;
  return record != nullptr ? record->levelUpEXP : 0;
}

int32_t WeaponSlot::NextLevelUpEXP(WeaponType weaponType) const {
  switch (weaponType) {
    case WeaponType::Sword: return nextLevelUpSwordEXP;
    case WeaponType::Bow: return nextLevelUpBowEXP;
    case WeaponType::Staff: return nextLevelUpStaffEXP;
  }
  return 0;
}

float WeaponSlot::CurrentDamage(WeaponType weaponType) const {
  switch (weaponType) {
    case WeaponType::Sword: return currentSwordDamage;
    case WeaponType::Bow: return currentBowDamage;
    case WeaponType::Staff: return currentStaffDamage;
  }
  return 0;
}
