#pragma once
#include <cstdint>
#include <vector>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "progression/Armor.hpp"

class EquipmentTabController;
class WeaponSwapController;

/// The hero's three armors with their levels, experience, defences and bonuses, and the one it
/// wears. Lives on the scene object tagged "ArmorSlot". Starts with every armor at level 1 and the
/// plate worn.
class ArmorSlot : public engine::Component {
 public:
  static constexpr int32_t ARMOR_MAX_LEVEL = 11;

  std::vector<Armor> plateArr;
  std::vector<Armor> leatherArr;
  std::vector<Armor> clothArr;

  /// Saved.
  ArmorType equippedArmorType = ArmorType::Plate;
  /// The worn armor's defence against enemy hits.
  float equippedArmorDefence = 0;
  /// Weighed against the colour of enemy hits.
  ColorType equippedArmorColorType = ColorType::Red;

  /// 1 to 11; saved.
  int32_t currentPlateLevel = 1;
  int32_t currentLeatherLevel = 1;
  int32_t currentClothLevel = 1;

  /// Experience inside the current level; saved.
  int32_t currentPlateEXP = 0;
  int32_t currentLeatherEXP = 0;
  int32_t currentClothEXP = 0;

  /// The current level's `levelUpEXP`.
  int32_t nextLevelUpPlateEXP = 0;
  int32_t nextLevelUpLeatherEXP = 0;
  int32_t nextLevelUpClothEXP = 0;

  float currentPlateDefence = 0;
  float currentLeatherDefence = 0;
  float currentClothDefence = 0;

  /// Attribute points each armor adds while it is worn.
  int32_t currentPlateBonus = 0;
  int32_t currentLeatherBonus = 0;
  int32_t currentClothBonus = 0;

  EquipmentTabController* equipmentTabController = nullptr;
  WeaponSwapController* weaponSwapController = nullptr;

  ArmorSlot() = default;
  /// Takes the authored records (one per level, in level order) and sets up the level-1 state.
  ArmorSlot(std::vector<Armor> plates, std::vector<Armor> leathers, std::vector<Armor> cloths);

  /// After the load has set the levels, the experience and the worn type: any level below 1
  /// becomes 1, the records, defences, bonuses and tab texts follow the levels, and the armor is put on.
  void LoadComplete();
  /// Puts an armor on and moves its bonus to its attribute. Ignored while the hero runs, dies,
  /// revives or enters the portal, and once loaded when it is already worn.
  void EquipArmor(ArmorType armorType);
  /// One experience point for `cost` orbs of the armor's colour; the point past the requirement
  /// levels up. False at the last level or when the orbs do not cover it.
  bool UpgradeArmor(ArmorType armorType, int cost);
  /// Moves an armor to its next level's record and lets everything that shows it follow.
  void ArmorLevelUp(ArmorType armorType);

  /// Level, experience and requirement of `armorType`; 0 for a value outside the three.
  int32_t CurrentLevel(ArmorType armorType) const;
  int32_t CurrentEXP(ArmorType armorType) const;
  int32_t NextLevelUpEXP(ArmorType armorType) const;
  /// The experience a level of `armorType` asks before the next; 0 for a level the table lacks.
  int32_t LevelUpEXPAt(ArmorType armorType, int32_t level) const;
  float CurrentDefence(ArmorType armorType) const;
  int32_t CurrentBonus(ArmorType armorType) const;

 private:
  /// The fields of one armor, for the operations that treat the three alike.
  struct Track {
    const std::vector<Armor>* records = nullptr;
    int32_t* level = nullptr;
    int32_t* exp = nullptr;
    int32_t* nextExp = nullptr;
    float* defence = nullptr;
    int32_t* bonus = nullptr;
  };
  bool TrackOf(ArmorType armorType, Track& track);
  /// Takes the record of `level`; false when the table has none.
  bool TakeRecord(ArmorType armorType, const Track& track, int32_t level);
  void ShowTabTexts(ArmorType armorType);

  bool armorSlotInitComplete = false;
};
