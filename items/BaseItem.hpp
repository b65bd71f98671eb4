#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/Enums.hpp"
#include "platform/render/Texture.hpp"

/// The authored definition of one material: what its stack counts and shows. Shared read-only by
/// the stacks and the mixer.
class BaseItem {
 public:
  BaseItem() = default;
  BaseItem(const BaseItem&) = default;
  BaseItem& operator=(const BaseItem&) = default;
  virtual ~BaseItem();

  std::string itemName = "New BaseItem";
  std::shared_ptr<const engine::Sprite> sprite;
  /// Only `Gem` and `Crystal` enter the gem slots and only `Crystal` and `SpecialStone` the special
  /// slot, so every currency is `Other`.
  ItemType itemType = ItemType::Other;
  /// The `ItemIndex` of the stack that counts this item.
  int32_t slotIndex = 0;

  int32_t SlotIdx() const { return slotIndex; }
};
