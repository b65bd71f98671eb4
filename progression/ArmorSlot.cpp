/*
 * Holds the hero's three armors and turns their table records into current level, defence, bonus
 * and requirement. Most operations go through a Track, which points at one armor's fields, and
 * TakeRecord, which copies a level's record into them. A bought point runs from UpgradeArmor
 * through the orb payment to ArmorLevelUp, which takes the next record and recomputes the
 * attributes. The levels, experience and worn type must be in place before LoadComplete, which
 * rebuilds the rest from them.
 */
#include "progression/ArmorSlot.hpp"

#include <string>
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
const Armor* RecordOfLevel(const std::vector<Armor>& records, int32_t level) {
  // The search goes by the level written in each record, so a record's place in the vector does
  // not matter.
  for (const Armor& record : records) {
    if (record.armorLevel == level) return &record;
  }
  return nullptr;
}

// Plate shares the default with values outside the enum, so a payment always has a colour to ask
// for.
ItemIndex OrbOf(ArmorType armorType) {
  switch (armorType) {
    case ArmorType::Leather: return ItemIndex::GreenOrb;
    case ArmorType::Cloth: return ItemIndex::BlueOrb;
    default: return ItemIndex::RedOrb;
  }
}

ColorType ColorOf(ArmorType armorType) {
  switch (armorType) {
    case ArmorType::Leather: return ColorType::Green;
    case ArmorType::Cloth: return ColorType::Blue;
    default: return ColorType::Red;
  }
}

/// The prefix of the armor's texts on the equipment tab.
const char* TabPrefix(ArmorType armorType) {
  switch (armorType) {
    case ArmorType::Leather: return "DexArmor";
    case ArmorType::Cloth: return "IntArmor";
    default: return "StrArmor";
  }
}

}  // namespace

// The tab pointer is still null here, so this copies numbers but sets no icon; LoadComplete takes
// the records again and reaches the tab.
ArmorSlot::ArmorSlot(std::vector<Armor> plates, std::vector<Armor> leathers, std::vector<Armor> cloths)
    : plateArr(std::move(plates)), leatherArr(std::move(leathers)), clothArr(std::move(cloths)) {
  for (ArmorType type : {ArmorType::Plate, ArmorType::Leather, ArmorType::Cloth}) {
    Track track;
    if (TrackOf(type, track)) TakeRecord(type, track, *track.level);
  }
  equippedArmorDefence = currentPlateDefence;
}

// Fills the track with pointers into this slot, so a write through it changes the slot's own
// fields. On false the track is left as it was, with null pointers if fresh, so callers must test
// the result before following them.
bool ArmorSlot::TrackOf(ArmorType armorType, Track& track) {
  switch (armorType) {
    case ArmorType::Plate:
      track = {&plateArr, &currentPlateLevel, &currentPlateEXP, &nextLevelUpPlateEXP, &currentPlateDefence,
               &currentPlateBonus};
      return true;
    case ArmorType::Leather:
      track = {&leatherArr, &currentLeatherLevel, &currentLeatherEXP, &nextLevelUpLeatherEXP, &currentLeatherDefence,
               &currentLeatherBonus};
      return true;
    case ArmorType::Cloth:
      track = {&clothArr, &currentClothLevel, &currentClothEXP, &nextLevelUpClothEXP, &currentClothDefence,
               &currentClothBonus};
      return true;
  }
  return false;
}

// A level without a record changes nothing, which keeps the old level and its numbers consistent
// with each other. The experience is left alone on purpose of the two callers' needs: a load keeps
// it, a level-up clears it.
bool ArmorSlot::TakeRecord(ArmorType armorType, const Track& track, int32_t level) {
  const Armor* record = RecordOfLevel(*track.records, level);
  if (record == nullptr) return false;
  *track.nextExp = record->levelUpEXP;
  *track.level = record->armorLevel;
  *track.defence = record->defense;
  *track.bonus = record->bonus;
  if (equipmentTabController != nullptr) {
    if (engine::Image* image = equipmentTabController->ArmorImage(armorType)) image->sprite = record->sprite;
  }
  return true;
}

// The keys are built from two parts, such as "DexArmor" and "Level" for "DexArmorLevel", and must
// match those the tab enters in its dictionary in Awake.
void ArmorSlot::ShowTabTexts(ArmorType armorType) {
  if (equipmentTabController == nullptr) return;
  const std::string prefix = TabPrefix(armorType);
  equipmentTabController->ChangeEquipmentTabInfo(prefix + "Level", static_cast<float>(CurrentLevel(armorType)));
  equipmentTabController->ChangeEquipmentTabInfo(prefix + "Defense", CurrentDefence(armorType));
  equipmentTabController->ChangeEquipmentTabInfo(prefix + "Bonus", static_cast<float>(CurrentBonus(armorType)));
}

// The records come first because EquipArmor copies the worn armor's defence from them. The flag is
// set last: set earlier, it would make EquipArmor return at once, since the loaded type already
// equals the worn one.
void ArmorSlot::LoadComplete() {
  for (ArmorType type : {ArmorType::Plate, ArmorType::Leather, ArmorType::Cloth}) {
    Track track;
    if (!TrackOf(type, track)) continue;
    if (*track.level <= 0) *track.level = 1;
    TakeRecord(type, track, *track.level);  // the loaded experience stays as it was
    ShowTabTexts(type);
  }
  EquipArmor(equippedArmorType);
  // EquipArmor makes the same call but may return before it when the hero is busy, so the picture
  // is brought up to date here as well.
  if (weaponSwapController != nullptr) weaponSwapController->InitAndChangeArmorUI(equippedArmorType);
  armorSlotInitComplete = true;
}

void ArmorSlot::EquipArmor(ArmorType armorType) {
  if (armorType == equippedArmorType && armorSlotInitComplete) return;
  PlayerCharacter* hero = GearHero();
  // The refusal comes before the first write, so a busy hero keeps the old type, defence and
  // colour together. With no hero yet the change goes ahead.
  if (hero != nullptr && HeroBusyMoving(*hero)) return;

  // Set before the attributes are recomputed, because they read the worn type to decide which
  // bonus counts.
  equippedArmorType = armorType;
  equippedArmorDefence = CurrentDefence(armorType);
  equippedArmorColorType = ColorOf(armorType);
  RecomputeAttributes();  // the worn armor's bonus moves to its own attribute
  if (weaponSwapController != nullptr) weaponSwapController->InitAndChangeArmorUI(equippedArmorType);
  if (hero != nullptr) hero->ChangeArmor(equippedArmorType);
}

// The top level is tested before the payment, so no orbs are taken there. With a requirement of 3,
// three points bring the experience from 0 to 3 and the fourth levels up.
bool ArmorSlot::UpgradeArmor(ArmorType armorType, int cost) {
  Track track;
  if (!TrackOf(armorType, track) || *track.level >= ARMOR_MAX_LEVEL) return false;
  if (!PayOrbs(OrbOf(armorType), cost)) return false;
  if (ExperiencePointLevelsUp(*track.exp, *track.nextExp)) ArmorLevelUp(armorType);
  return true;
}

void ArmorSlot::ArmorLevelUp(ArmorType armorType) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play("Click 3", SoundType::SFX);
  Track track;
  // The experience returns to 0 only once the next record has been found and taken.
  if (TrackOf(armorType, track) && TakeRecord(armorType, track, *track.level + 1)) {
    *track.exp = 0;
    ShowTabTexts(armorType);
  }
  // The armor that levelled need not be the worn one, so the defence is read again for the worn
  // type.
  equippedArmorDefence = CurrentDefence(equippedArmorType);
  RecomputeAttributes();
  if (weaponSwapController != nullptr) weaponSwapController->ChangeArmorLvText();
}

int32_t ArmorSlot::CurrentLevel(ArmorType armorType) const {
  switch (armorType) {
    case ArmorType::Plate: return currentPlateLevel;
    case ArmorType::Leather: return currentLeatherLevel;
    case ArmorType::Cloth: return currentClothLevel;
  }
  return 0;
}

int32_t ArmorSlot::CurrentEXP(ArmorType armorType) const {
  switch (armorType) {
    case ArmorType::Plate: return currentPlateEXP;
    case ArmorType::Leather: return currentLeatherEXP;
    case ArmorType::Cloth: return currentClothEXP;
  }
  return 0;
}

// Looks a requirement up in the table without touching the current level, which lets the tab price
// points beyond the next level-up.
int32_t ArmorSlot::LevelUpEXPAt(ArmorType armorType, int32_t level) const {
  const std::vector<Armor>* records = nullptr;
  switch (armorType) {
    case ArmorType::Plate: records = &plateArr; break;
    case ArmorType::Leather: records = &leatherArr; break;
    case ArmorType::Cloth: records = &clothArr; break;
  }
  const Armor* record = records != nullptr ? RecordOfLevel(*records, level) : nullptr;
  return record != nullptr ? record->levelUpEXP : 0;
}

int32_t ArmorSlot::NextLevelUpEXP(ArmorType armorType) const {
  switch (armorType) {
    case ArmorType::Plate: return nextLevelUpPlateEXP;
    case ArmorType::Leather: return nextLevelUpLeatherEXP;
    case ArmorType::Cloth: return nextLevelUpClothEXP;
  }
  return 0;
}

float ArmorSlot::CurrentDefence(ArmorType armorType) const {
  switch (armorType) {
    case ArmorType::Plate: return currentPlateDefence;
    case ArmorType::Leather: return currentLeatherDefence;
    case ArmorType::Cloth: return currentClothDefence;
  }
  return 0;
}

int32_t ArmorSlot::CurrentBonus(ArmorType armorType) const {
  switch (armorType) {
    case ArmorType::Plate: return currentPlateBonus;
    case ArmorType::Leather: return currentLeatherBonus;
    case ArmorType::Cloth: return currentClothBonus;
  }
  return 0;
}
