#pragma once
#include <cstdint>

#include "items/RareItem.hpp"
#include "platform/Component.hpp"

/// One rare item on the rare-item tab: its count and the bonus it gives.
class RareItemSlot : public engine::Component {
 public:
  const RareItem* rareItem = nullptr;
  /// The rare item's index; drops and the save find the slot by it.
  int32_t rareItemSlotIdx = 0;
  /// True once the count has reached the item's maximum; stays set.
  bool isMax = false;
  int32_t currentStacks = 0;
  /// Whether the last stack change was taken.
  bool canBuy = false;

  int32_t RareItemSlotIdx() const { return rareItemSlotIdx; }
  /// The bonus of all units held.
  float RareItemValue() const;

  /// Adds units up to the maximum (the surplus is dropped) and applies the bonus; at the maximum
  /// already, nothing changes and `canBuy` is cleared. With 0 or less the bonus is reapplied.
  void AddStacks(int amount);

 private:
  void ApplyEffect(float value) const;
};
