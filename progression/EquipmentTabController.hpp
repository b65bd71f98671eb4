#pragma once
#include <map>
#include <string>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "progression/PurchaseRun.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class ArmorSlot;
class WeaponSlot;

/// The equipment tab: a row per weapon and armor with its icon, level, damage or defence, bonus,
/// experience and the price of the next point, and its equip and upgrade buttons.
class EquipmentTabController : public engine::Component {
 public:
  engine::GameObject* strWeapon = nullptr;
  engine::GameObject* strArmor = nullptr;
  engine::GameObject* dexWeapon = nullptr;
  engine::GameObject* dexArmor = nullptr;
  engine::GameObject* intWeapon = nullptr;
  engine::GameObject* intArmor = nullptr;

  engine::Image* StrWeaponImage = nullptr;
  engine::Image* StrArmorImage = nullptr;
  engine::Text* StrWeaponExp = nullptr;
  engine::Text* StrWeaponLevel = nullptr;
  engine::Text* StrWeaponDamage = nullptr;
  engine::Text* StrWeaponUpCost = nullptr;
  engine::Text* StrArmorExp = nullptr;
  engine::Text* StrArmorLevel = nullptr;
  engine::Text* StrArmorDefense = nullptr;
  engine::Text* StrArmorBonus = nullptr;
  engine::Text* StrArmorUpCost = nullptr;

  engine::Image* DexWeaponImage = nullptr;
  engine::Image* DexArmorImage = nullptr;
  engine::Text* DexWeaponExp = nullptr;
  engine::Text* DexWeaponLevel = nullptr;
  engine::Text* DexWeaponDamage = nullptr;
  engine::Text* DexWeaponUpCost = nullptr;
  engine::Text* DexArmorExp = nullptr;
  engine::Text* DexArmorLevel = nullptr;
  engine::Text* DexArmorDefense = nullptr;
  engine::Text* DexArmorBonus = nullptr;
  engine::Text* DexArmorUpCost = nullptr;

  engine::Image* IntWeaponImage = nullptr;
  engine::Image* IntArmorImage = nullptr;
  engine::Text* IntWeaponExp = nullptr;
  engine::Text* IntWeaponLevel = nullptr;
  engine::Text* IntWeaponDamage = nullptr;
  engine::Text* IntWeaponUpCost = nullptr;
  engine::Text* IntArmorExp = nullptr;
  engine::Text* IntArmorLevel = nullptr;
  engine::Text* IntArmorDefense = nullptr;
  engine::Text* IntArmorBonus = nullptr;
  engine::Text* IntArmorUpCost = nullptr;

  /// Key to the text it fills: levels, damages, defences and bonuses.
  std::map<std::string, engine::Text*, std::less<>> equipmentTabTextDict;

  static constexpr const char* MAX_TEXT = "MAX";
  /// Upgrades per press.
  MulNum multiplierNumber = MulNum::One;

  /// Raised after an upgrade press with its button index and the points it bought, when any.
  engine::Event<int, int> experienceBought;

  /// Fills the dictionary and finds the slots on the objects tagged "WeaponSlot" and "ArmorSlot".
  void Awake() override;
  /// Fills the six price and experience texts.
  void Start() override;

  /// Fills one level, damage, defence or bonus text, rounded to a whole number.
  void ChangeEquipmentTabInfo(const std::string& keyStr, float changeValue);
  /// Even indices equip, odd ones upgrade: sword, plate, bow, leather, staff, cloth.
  void ButtonClick(int buttonIdx);
  /// Price of the next experience point: 1 below level 5, 2 to level 8, 3 from level 9.
  int CalcWeaponCost(WeaponType weaponType) const;
  int CalcArmorCost(ArmorType armorType) const;
  /// "exp/requirement".
  std::string GenWeaponExpText(WeaponType weaponType) const;
  std::string GenArmorExpText(ArmorType armorType) const;
  void InitExpAndCost();

  /// The row icons, for the slots to set; null for a value outside the three.
  engine::Image* WeaponImage(WeaponType weaponType) const;
  engine::Image* ArmorImage(ArmorType armorType) const;
  /// Whether the next point of an item could be paid now.
  bool CanUpgradeWeapon(WeaponType weaponType) const;
  bool CanUpgradeArmor(ArmorType armorType) const;
  /// The next `units` experience points of an item together, levelling up as the points would,
  /// and how many of them `orbs` pay; the run ends at the top level.
  RunPrice PriceOfWeaponRun(WeaponType weaponType, int units, long long orbs) const;
  RunPrice PriceOfArmorRun(ArmorType armorType, int units, long long orbs) const;
  /// Whether an item stands at its top level, where it takes no more points.
  bool WeaponAtMost(WeaponType weaponType) const;
  bool ArmorAtMost(ArmorType armorType) const;

 private:
  void UpgradeWeapon(int buttonIdx, WeaponType weaponType);
  void UpgradeArmor(int buttonIdx, ArmorType armorType);
  void ShowWeaponExpAndCost(WeaponType weaponType);
  void ShowArmorExpAndCost(ArmorType armorType);

  WeaponSlot* weaponSlot = nullptr;
  ArmorSlot* armorSlot = nullptr;
};
