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
  int32_t currentStacks = 0;

  /// The bonus of all units held.
  float RareItemValue() const;
};
