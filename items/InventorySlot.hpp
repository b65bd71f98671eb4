#pragma once
#include <cstdint>

#include "platform/Component.hpp"

/// One stack of a material, identified by its item index.
class InventorySlot : public engine::Component {
 public:
  static constexpr int32_t maxStack = 99999999;

  int32_t slotIndex = 0;
  int32_t totalStacks = 0;

  void AddStacks(int addQty);
  /// Pays from the stack; callers test `totalStacks` first, and a larger amount is refused whole.
  void SubStacks(int subQty);
  /// Takes up to `subQty` units; never goes below 0.
  void SubPenaltyStacks(int subQty);
};
