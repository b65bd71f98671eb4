#include "items/InventorySlot.hpp"

#include "platform/Log.hpp"

void InventorySlot::AddStacks(int addQty) {
  if (addQty <= 0) {
    engine::Log::Error("수량이 잘못 들어옴 0 or 음수");
    return;
  }
  if (static_cast<int64_t>(totalStacks) + addQty > maxStack) {
    engine::Log::Error("maxStack 초과");
    return;
  }
  totalStacks += addQty;
}

void InventorySlot::SubStacks(int subQty) {
  if (subQty <= 0) {
    engine::Log::Error("subQty 가 1이상 양수만 들어와야함");
    return;
  }
  if (totalStacks < subQty) {
    engine::Log::Error("subQty 가 totalStacks 보다 작거나 같은 수여야 함");
    return;
  }
  totalStacks -= subQty;
}

void InventorySlot::SubPenaltyStacks(int subQty) {
  if (subQty <= 0) {
    engine::Log::Error("subQty 가 1이상 양수만 들어와야함");
    return;
  }
  totalStacks = totalStacks > subQty ? totalStacks - subQty : 0;
}
