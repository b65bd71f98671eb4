#pragma once
#include <cstdint>
#include <vector>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "progression/Armor.hpp"

/// The hero's three armors with their levels, defences and bonuses, and the one it wears. Lives on
/// the scene object tagged "ArmorSlot". Starts with every armor at level 1 and the plate worn.
class ArmorSlot : public engine::Component {
 public:
  static constexpr int32_t ARMOR_MAX_LEVEL = 11;

  std::vector<Armor> plateArr;
  std::vector<Armor> leatherArr;
  std::vector<Armor> clothArr;

  ArmorType equippedArmorType = ArmorType::Plate;
  /// The worn armor's defence against enemy hits.
  float equippedArmorDefence = 0;
  /// Weighed against the colour of enemy hits.
  ColorType equippedArmorColorType = ColorType::Red;

  int32_t currentPlateLevel = 1;
  int32_t currentLeatherLevel = 1;
  int32_t currentClothLevel = 1;

  float currentPlateDefence = 0;
  float currentLeatherDefence = 0;
  float currentClothDefence = 0;

  /// Attribute points each armor adds while it is worn.
  int32_t currentPlateBonus = 0;
  int32_t currentLeatherBonus = 0;
  int32_t currentClothBonus = 0;

  ArmorSlot() = default;
  /// Takes the authored records (one per level, in level order) and sets up the level-1 state.
  ArmorSlot(std::vector<Armor> plates, std::vector<Armor> leathers, std::vector<Armor> cloths);
};
