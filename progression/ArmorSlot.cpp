#include "progression/ArmorSlot.hpp"

#include <utility>

namespace {

/// The first record of `level`, or a default record when the table has none.
Armor RecordOfLevel(const std::vector<Armor>& records, int32_t level) {
  for (const Armor& record : records) {
    if (record.armorLevel == level) return record;
  }
  return Armor{};
}

}  // namespace

ArmorSlot::ArmorSlot(std::vector<Armor> plates, std::vector<Armor> leathers, std::vector<Armor> cloths)
    : plateArr(std::move(plates)), leatherArr(std::move(leathers)), clothArr(std::move(cloths)) {
  const Armor plate = RecordOfLevel(plateArr, currentPlateLevel);
  const Armor leather = RecordOfLevel(leatherArr, currentLeatherLevel);
  const Armor cloth = RecordOfLevel(clothArr, currentClothLevel);
  currentPlateDefence = plate.defense;
  currentLeatherDefence = leather.defense;
  currentClothDefence = cloth.defense;
  currentPlateBonus = plate.bonus;
  currentLeatherBonus = leather.bonus;
  currentClothBonus = cloth.bonus;
  equippedArmorDefence = currentPlateDefence;
}
