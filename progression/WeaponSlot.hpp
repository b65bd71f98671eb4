#pragma once
#include <cstdint>
#include <vector>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "progression/Weapon.hpp"

/// The hero's three weapons with their levels and current records, and the one in its hands. Lives
/// on the scene object tagged "WeaponSlot". Starts with every weapon at level 1 and the sword
/// equipped.
class WeaponSlot : public engine::Component {
 public:
  static constexpr int32_t WEAPON_MAX_LEVEL = 11;

  std::vector<Weapon> swordArr;
  std::vector<Weapon> bowArr;
  std::vector<Weapon> staffArr;

  WeaponType equippedWeaponType = WeaponType::Sword;
  float equippedWeaponDamage = 0;
  /// The colour of the hero's hits.
  ColorType equippedWeaponColorType = ColorType::Red;

  int32_t currentSwordLevel = 1;
  int32_t currentBowLevel = 1;
  int32_t currentStaffLevel = 1;

  float currentSwordDamage = 0;
  float currentBowDamage = 0;
  float currentStaffDamage = 0;

  /// The hero takes its weapon images from these.
  Weapon currentSwordData;
  Weapon currentBowData;
  Weapon currentStaffData;

  WeaponSlot() = default;
  /// Takes the authored records (one per level, in level order) and sets up the level-1 state.
  WeaponSlot(std::vector<Weapon> swords, std::vector<Weapon> bows, std::vector<Weapon> staffs);

  /// The current record of `weaponType`, or null for a value outside the three.
  const Weapon* CurrentData(WeaponType weaponType) const;
};
