#pragma once
#include <cstdint>
#include <vector>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "progression/Weapon.hpp"

class EquipmentTabController;
class WeaponSwapController;

/// The hero's three weapons with their levels, experience and current records, and the one in its
/// hands. Lives on the scene object tagged "WeaponSlot". Starts with every weapon at level 1 and the
/// sword equipped.
class WeaponSlot : public engine::Component {
 public:
  static constexpr int32_t WEAPON_MAX_LEVEL = 11;

  std::vector<Weapon> swordArr;
  std::vector<Weapon> bowArr;
  std::vector<Weapon> staffArr;

  /// Saved.
  WeaponType equippedWeaponType = WeaponType::Sword;
  float equippedWeaponDamage = 0;
  /// The colour of the hero's hits.
  ColorType equippedWeaponColorType = ColorType::Red;

  /// 1 to 11; saved.
  int32_t currentSwordLevel = 1;
  int32_t currentBowLevel = 1;
  int32_t currentStaffLevel = 1;

  /// Experience inside the current level; saved.
  int32_t currentSwordEXP = 0;
  int32_t currentBowEXP = 0;
  int32_t currentStaffEXP = 0;

  /// The current level's `levelUpEXP`.
  int32_t nextLevelUpSwordEXP = 0;
  int32_t nextLevelUpBowEXP = 0;
  int32_t nextLevelUpStaffEXP = 0;

  float currentSwordDamage = 0;
  float currentBowDamage = 0;
  float currentStaffDamage = 0;

  /// The hero takes its weapon images from these.
  Weapon currentSwordData;
  Weapon currentBowData;
  Weapon currentStaffData;

  EquipmentTabController* equipmentTabController = nullptr;
  WeaponSwapController* weaponSwapController = nullptr;

  WeaponSlot() = default;
  /// Takes the authored records (one per level, in level order) and sets up the level-1 state.
  WeaponSlot(std::vector<Weapon> swords, std::vector<Weapon> bows, std::vector<Weapon> staffs);

  /// After the load has set the levels, the experience and the equipped type: any level below 1
  /// becomes 1, the records, damages and tab texts follow the levels, and the weapon is equipped.
  void LoadComplete();
  /// Puts a weapon in the hero's hands. Ignored while the hero runs, dies, revives or enters the
  /// portal, and once loaded also while a skill is in progress or when it is already held.
  void EquipWeapon(WeaponType weaponType);
  /// One experience point for `cost` orbs of the weapon's colour; the point past the requirement
  /// levels up. False at the last level or when the orbs do not cover it.
  bool UpgradeWeapon(WeaponType weaponType, int cost);
  /// Moves a weapon to its next level's record and lets everything that shows it follow.
  void WeaponLevelUp(WeaponType weaponType);

  /// The current record of `weaponType`, or null for a value outside the three.
  const Weapon* CurrentData(WeaponType weaponType) const;
  /// Level, experience and requirement of `weaponType`; 0 for a value outside the three.
  int32_t CurrentLevel(WeaponType weaponType) const;
  int32_t CurrentEXP(WeaponType weaponType) const;
  int32_t NextLevelUpEXP(WeaponType weaponType) const;
  /// The experience a level of `weaponType` asks before the next; 0 for a level the table lacks.
  int32_t LevelUpEXPAt(WeaponType weaponType, int32_t level) const;

 private:
  /// The fields of one weapon, for the operations that treat the three alike.
  struct Track {
    const std::vector<Weapon>* records = nullptr;
    int32_t* level = nullptr;
    int32_t* exp = nullptr;
    int32_t* nextExp = nullptr;
    float* damage = nullptr;
    Weapon* data = nullptr;
  };
  bool TrackOf(WeaponType weaponType, Track& track);
  /// Takes the record of the track's level; false when the table has none.
  bool TakeRecord(WeaponType weaponType, const Track& track, int32_t level);
  void ShowTabTexts(WeaponType weaponType);
  float CurrentDamage(WeaponType weaponType) const;

  bool weaponSlotInitComplete = false;
};
