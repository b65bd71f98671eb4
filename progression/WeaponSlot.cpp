#include "progression/WeaponSlot.hpp"

#include <utility>

namespace {

/// The first record of `level`, or a default record when the table has none.
Weapon RecordOfLevel(const std::vector<Weapon>& records, int32_t level) {
  for (const Weapon& record : records) {
    if (record.weaponLevel == level) return record;
  }
  return Weapon{};
}

}  // namespace

WeaponSlot::WeaponSlot(std::vector<Weapon> swords, std::vector<Weapon> bows, std::vector<Weapon> staffs)
    : swordArr(std::move(swords)), bowArr(std::move(bows)), staffArr(std::move(staffs)) {
  currentSwordData = RecordOfLevel(swordArr, currentSwordLevel);
  currentBowData = RecordOfLevel(bowArr, currentBowLevel);
  currentStaffData = RecordOfLevel(staffArr, currentStaffLevel);
  currentSwordDamage = currentSwordData.weaponDamage;
  currentBowDamage = currentBowData.weaponDamage;
  currentStaffDamage = currentStaffData.weaponDamage;
  equippedWeaponDamage = currentSwordDamage;
}

const Weapon* WeaponSlot::CurrentData(WeaponType weaponType) const {
  switch (weaponType) {
    case WeaponType::Sword: return &currentSwordData;
    case WeaponType::Bow: return &currentBowData;
    case WeaponType::Staff: return &currentStaffData;
  }
  return nullptr;
}
