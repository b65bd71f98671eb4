#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/Enums.hpp"
#include "platform/render/Texture.hpp"

/// The authored definition of one rare item: what a unit adds and what it costs. Shared read-only
/// by its slot on the rare-item tab.
struct RareItem {
  /// Its `RareItemIndex`.
  int32_t rareItemIdx = 0;
  std::string itemName_EN = "RareItem";
  std::string itemName_KR = "레어아이템";
  /// Templates with "#" for the bonus (and "$" for the regeneration period).
  std::string itemDescription_EN = "item description";
  std::string itemDescription_KR = "아이템 설명";
  std::shared_ptr<const engine::Sprite> sprite;
  ItemType itemType = ItemType::Rare;
  /// Bonus added per unit.
  float addPerValue = 0;
  /// Seal stones per unit bought.
  int32_t ssPerBuy = 0;
  /// Highest count.
  int32_t maxStacks = 0;

  int32_t RareItemIdx() const { return rareItemIdx; }
};
