#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/Enums.hpp"
#include "platform/render/Texture.hpp"

/// One armor at one level, as authored in the armor table. Shared read-only by the slot.
struct Armor {
  std::string armorName = "New Armor";
  /// The armor's picture in the equipment tab.
  std::shared_ptr<const engine::Sprite> sprite;
  ArmorType armorType = ArmorType::Plate;
  int32_t armorLevel = 1;
  float defense = 0;
  /// Attribute points of the armor's family, counted only while it is worn.
  int32_t bonus = 0;
  /// Experience needed to leave this level; 0 at the last level, which cannot be left.
  int32_t levelUpEXP = 0;
};
