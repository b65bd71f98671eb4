/*
 * Drives the equipment tab: buttons equip or upgrade an item through the weapon and armor slots,
 * and the texts show the outcome. A press buys points one at a time, each at the price of the
 * level reached so far, then redraws that item's price and experience. The slots push level,
 * defence and bonus texts back through the key dictionary that Awake fills. Price previews walk a
 * copy of the item's progress by the same rules, so nothing is paid or changed.
 */
#include "progression/EquipmentTabController.hpp"

#include <cstdio>
#include <functional>
#include <string>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Math.hpp"
#include "platform/ui/Text.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/GearRules.hpp"
#include "progression/OrbPayment.hpp"
#include "progression/PurchaseRun.hpp"
#include "progression/WeaponSlot.hpp"

namespace {

// The tests run from the highest threshold down, so level 9 gets 3 before the test for 5 could
// match. Level 0, used when a slot is missing, costs 1.
int CostAtLevel(int32_t level) {
  if (level >= 9) return 3;
  if (level >= 5) return 2;
  return 1;
}

// The family number is the enum value of the weapon or armor type: 0 for sword and plate, 1 for
// bow and leather, 2 for staff and cloth.
ItemIndex OrbOf(int family) {
  switch (family) {
    case 1: return ItemIndex::GreenOrb;
    case 2: return ItemIndex::BlueOrb;
    default: return ItemIndex::RedOrb;
  }
}

/// An item's experience on its way up, point by point, as the slot's upgrade counts it.
struct GearClimb {
  // These are copies of the slot's numbers, so climbing does not move the real item.
  int32_t level = 0;
  int32_t exp = 0;
  int32_t need = 0;
  int32_t maxLevel = 0;
  // Gives the requirement of a level, asked again after each level-up because it differs from
  // level to level.
  std::function<int32_t(int32_t)> needAt;

  /// The price of the next point, or -1 at the top level; then takes the point.
  long long Next() {
    if (level >= maxLevel) return -1;
    // The price is fixed before the level can rise, as a real purchase does. At level 4 with the
    // experience full, the next point costs 1 and brings level 5; the one after it costs 2.
    const long long price = CostAtLevel(level);
    if (!ExperiencePointLevelsUp(exp, need)) return price;
    ++level;
    exp = 0;
    need = needAt(level);
    return price;
  }
};

void Show(engine::Text* text, const std::string& shown) {
  if (text != nullptr) text->text = shown;
}

/// The shortest general form of a whole number, as "%g" writes it.
std::string General(double value) {
  // With "%g" a whole number of up to six digits prints without a decimal point or exponent.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace

// Texts that are not set stay out of the dictionary, so a later push to their key does nothing.
// The slots must be found here because Start already reads their levels and experience.
void EquipmentTabController::Awake() {
  const std::pair<const char*, engine::Text*> texts[] = {
      {"StrWeaponLevel", StrWeaponLevel}, {"StrWeaponDamage", StrWeaponDamage}, {"StrArmorLevel", StrArmorLevel},
      {"StrArmorDefense", StrArmorDefense}, {"StrArmorBonus", StrArmorBonus},   {"DexWeaponLevel", DexWeaponLevel},
      {"DexWeaponDamage", DexWeaponDamage}, {"DexArmorLevel", DexArmorLevel},   {"DexArmorDefense", DexArmorDefense},
      {"DexArmorBonus", DexArmorBonus},     {"IntWeaponLevel", IntWeaponLevel}, {"IntWeaponDamage", IntWeaponDamage},
      {"IntArmorLevel", IntArmorLevel},     {"IntArmorDefense", IntArmorDefense}, {"IntArmorBonus", IntArmorBonus}};
  for (const auto& [key, text] : texts) {
    if (text != nullptr) equipmentTabTextDict[key] = text;
  }
  if (engine::GameObject* object = GetEngine().FindWithTag("WeaponSlot")) weaponSlot = object->GetComponent<WeaponSlot>();
  if (engine::GameObject* object = GetEngine().FindWithTag("ArmorSlot")) armorSlot = object->GetComponent<ArmorSlot>();
}

void EquipmentTabController::Start() { InitExpAndCost(); }

// Unknown keys are ignored. A defence of 31.6 is rounded to 32 and shown without decimals.
void EquipmentTabController::ChangeEquipmentTabInfo(const std::string& keyStr, float changeValue) {
  const auto found = equipmentTabTextDict.find(keyStr);
  if (found == equipmentTabTextDict.end() || found->second == nullptr) return;
  found->second->text = General(engine::math::RoundDecimal(changeValue));
}

// Each family takes four indices: equip weapon, upgrade weapon, equip armor, upgrade armor. Index
// 9 is 2 x 4 + 1, the weapon upgrade of the third family, so the staff.
void EquipmentTabController::ButtonClick(int buttonIdx) {
  switch (buttonIdx) {
    case 0: if (weaponSlot != nullptr) weaponSlot->EquipWeapon(WeaponType::Sword); break;
    case 1: UpgradeWeapon(buttonIdx, WeaponType::Sword); break;
    case 2: if (armorSlot != nullptr) armorSlot->EquipArmor(ArmorType::Plate); break;
    case 3: UpgradeArmor(buttonIdx, ArmorType::Plate); break;
    case 4: if (weaponSlot != nullptr) weaponSlot->EquipWeapon(WeaponType::Bow); break;
    case 5: UpgradeWeapon(buttonIdx, WeaponType::Bow); break;
    case 6: if (armorSlot != nullptr) armorSlot->EquipArmor(ArmorType::Leather); break;
    case 7: UpgradeArmor(buttonIdx, ArmorType::Leather); break;
    case 8: if (weaponSlot != nullptr) weaponSlot->EquipWeapon(WeaponType::Staff); break;
    case 9: UpgradeWeapon(buttonIdx, WeaponType::Staff); break;
    case 10: if (armorSlot != nullptr) armorSlot->EquipArmor(ArmorType::Cloth); break;
    case 11: UpgradeArmor(buttonIdx, ArmorType::Cloth); break;
    default: engine::Log::Error("Invalid buttonIdx"); break;
  }
}

// The price is worked out inside the callback, once per point, because a point may raise the level
// and with it the price. Taking it once before the run would charge the later points at the old
// level's rate.
void EquipmentTabController::UpgradeWeapon(int buttonIdx, WeaponType weaponType) {
  const int bought = RunPurchases(multiplierNumber, [&] {
    return weaponSlot != nullptr && weaponSlot->UpgradeWeapon(weaponType, CalcWeaponCost(weaponType));
  });
  ShowWeaponExpAndCost(weaponType);
  // A press that bought nothing raises no event, so listeners see a count of at least 1.
  if (bought > 0) experienceBought.Invoke(buttonIdx, bought);
}

// Works like the weapon run. The slot refreshes the level, defence and bonus texts itself on a
// level-up, which leaves the price and experience to be redrawn here, even after a press that
// bought nothing.
void EquipmentTabController::UpgradeArmor(int buttonIdx, ArmorType armorType) {
  const int bought = RunPurchases(multiplierNumber, [&] {
    return armorSlot != nullptr && armorSlot->UpgradeArmor(armorType, CalcArmorCost(armorType));
  });
  ShowArmorExpAndCost(armorType);
  if (bought > 0) experienceBought.Invoke(buttonIdx, bought);
}

int EquipmentTabController::CalcWeaponCost(WeaponType weaponType) const {
  const int32_t level = weaponSlot != nullptr ? weaponSlot->CurrentLevel(weaponType) : 0;
  return CostAtLevel(level);
}

int EquipmentTabController::CalcArmorCost(ArmorType armorType) const {
  const int32_t level = armorSlot != nullptr ? armorSlot->CurrentLevel(armorType) : 0;
  return CostAtLevel(level);
}

// Empty without a slot or for a type outside the three. An item with 3 points of the 5 it needs
// gives "3/5"; "5/5" is still the same level, as the point after it levels up.
std::string EquipmentTabController::GenWeaponExpText(WeaponType weaponType) const {
  if (weaponSlot == nullptr || ToInt(weaponType) < 0 || ToInt(weaponType) > 2) return "";
  return std::to_string(weaponSlot->CurrentEXP(weaponType)) + "/" + std::to_string(weaponSlot->NextLevelUpEXP(weaponType));
}

std::string EquipmentTabController::GenArmorExpText(ArmorType armorType) const {
  if (armorSlot == nullptr || ToInt(armorType) < 0 || ToInt(armorType) > 2) return "";
  return std::to_string(armorSlot->CurrentEXP(armorType)) + "/" + std::to_string(armorSlot->NextLevelUpEXP(armorType));
}

// The arrays are indexed by the enum value, so their order must stay strength, dexterity,
// intelligence, and the range test has to come before they are read.
void EquipmentTabController::ShowWeaponExpAndCost(WeaponType weaponType) {
  engine::Text* exp[] = {StrWeaponExp, DexWeaponExp, IntWeaponExp};
  engine::Text* cost[] = {StrWeaponUpCost, DexWeaponUpCost, IntWeaponUpCost};
  const int i = ToInt(weaponType);
  if (i < 0 || i > 2) return;
  // Without a slot this is false, so the row shows the level 0 price of 1 and an empty experience
  // text.
  const bool max = weaponSlot != nullptr && weaponSlot->CurrentLevel(weaponType) >= WeaponSlot::WEAPON_MAX_LEVEL;
  Show(cost[i], max ? MAX_TEXT : std::to_string(CalcWeaponCost(weaponType)));
  Show(exp[i], max ? "-" : GenWeaponExpText(weaponType));
}

void EquipmentTabController::ShowArmorExpAndCost(ArmorType armorType) {
  engine::Text* exp[] = {StrArmorExp, DexArmorExp, IntArmorExp};
  engine::Text* cost[] = {StrArmorUpCost, DexArmorUpCost, IntArmorUpCost};
  const int i = ToInt(armorType);
  if (i < 0 || i > 2) return;
  // At the top level the next point can no longer be bought, so the row shows MAX_TEXT and a dash
  // in place of a price and a fraction.
  const bool max = armorSlot != nullptr && armorSlot->CurrentLevel(armorType) >= ArmorSlot::ARMOR_MAX_LEVEL;
  Show(cost[i], max ? MAX_TEXT : std::to_string(CalcArmorCost(armorType)));
  Show(exp[i], max ? "-" : GenArmorExpText(armorType));
}

// Relies on the weapon and armor enums both running from 0 to 2 in the same family order.
void EquipmentTabController::InitExpAndCost() {
  for (int family = 0; family < 3; ++family) {
    ShowWeaponExpAndCost(static_cast<WeaponType>(family));
    ShowArmorExpAndCost(static_cast<ArmorType>(family));
  }
}

engine::Image* EquipmentTabController::WeaponImage(WeaponType weaponType) const {
  switch (weaponType) {
    case WeaponType::Sword: return StrWeaponImage;
    case WeaponType::Bow: return DexWeaponImage;
    case WeaponType::Staff: return IntWeaponImage;
  }
  return nullptr;
}

engine::Image* EquipmentTabController::ArmorImage(ArmorType armorType) const {
  switch (armorType) {
    case ArmorType::Plate: return StrArmorImage;
    case ArmorType::Leather: return DexArmorImage;
    case ArmorType::Cloth: return IntArmorImage;
  }
  return nullptr;
}

// Applies the same level limit and price as a purchase but spends nothing. At level 5 it needs 2
// orbs of the weapon's colour.
bool EquipmentTabController::CanUpgradeWeapon(WeaponType weaponType) const {
  if (weaponSlot == nullptr || weaponSlot->CurrentLevel(weaponType) >= WeaponSlot::WEAPON_MAX_LEVEL) return false;
  return OrbsOwned(OrbOf(ToInt(weaponType))) >= CalcWeaponCost(weaponType);
}

bool EquipmentTabController::CanUpgradeArmor(ArmorType armorType) const {
  if (armorSlot == nullptr || armorSlot->CurrentLevel(armorType) >= ArmorSlot::ARMOR_MAX_LEVEL) return false;
  return OrbsOwned(OrbOf(ToInt(armorType))) >= CalcArmorCost(armorType);
}

// Without a slot the result is a default RunPrice. Otherwise the climb starts from the slot's
// present numbers and takes later requirements from its table.
RunPrice EquipmentTabController::PriceOfWeaponRun(WeaponType weaponType, int units, long long orbs) const {
  if (weaponSlot == nullptr) return {};
  const WeaponSlot& slot = *weaponSlot;
  GearClimb climb{slot.CurrentLevel(weaponType), slot.CurrentEXP(weaponType), slot.NextLevelUpEXP(weaponType),
                  WeaponSlot::WEAPON_MAX_LEVEL,
                  [&slot, weaponType](int32_t level) { return slot.LevelUpEXPAt(weaponType, level); }};
  // The climb is captured by reference, so each call goes on from the point the last one reached;
  // its -1 at the top level marks the end of the run.
  return PriceOfRun(units, orbs, [&climb] { return climb.Next(); });
}

RunPrice EquipmentTabController::PriceOfArmorRun(ArmorType armorType, int units, long long orbs) const {
  if (armorSlot == nullptr) return {};
  const ArmorSlot& slot = *armorSlot;
  // For an armor at level 8 with 2 of 2 experience, two points cost 2 and 3: the first still pays
  // level 8's price and brings level 9.
  GearClimb climb{slot.CurrentLevel(armorType), slot.CurrentEXP(armorType), slot.NextLevelUpEXP(armorType),
                  ArmorSlot::ARMOR_MAX_LEVEL,
                  [&slot, armorType](int32_t level) { return slot.LevelUpEXPAt(armorType, level); }};
  return PriceOfRun(units, orbs, [&climb] { return climb.Next(); });
}

// A missing slot gives false here and in CanUpgradeWeapon too, so the two are not opposites; too
// few orbs also makes both false.
bool EquipmentTabController::WeaponAtMost(WeaponType weaponType) const {
  return weaponSlot != nullptr && weaponSlot->CurrentLevel(weaponType) >= WeaponSlot::WEAPON_MAX_LEVEL;
}

bool EquipmentTabController::ArmorAtMost(ArmorType armorType) const {
  return armorSlot != nullptr && armorSlot->CurrentLevel(armorType) >= ArmorSlot::ARMOR_MAX_LEVEL;
}
