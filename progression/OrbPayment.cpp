/*
 * Finds the first inventory stack of an orb kind anew on each call, so payment and balance read
 * the same stack.
 */
#include "progression/OrbPayment.hpp"

#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/GameObject.hpp"

namespace {

InventorySlot* FindStack(ItemIndex itemIndex) {
  const InventoryManager* inventory = InventoryManager::instance;
  return inventory != nullptr ? inventory->FirstStack(static_cast<int32_t>(itemIndex)) : nullptr;
}

}  // namespace

bool PayOrbs(ItemIndex orb, int cost) {
  InventorySlot* stack = FindStack(orb);
  // Tested before the subtraction, so a refusal changes nothing; even a cost of 0 needs a stack.
  if (stack == nullptr || stack->totalStacks < cost) return false;
  stack->SubStacks(cost);
  return true;
}

int32_t OrbsOwned(ItemIndex orb) {
  const InventorySlot* stack = FindStack(orb);
  return stack != nullptr ? stack->totalStacks : 0;
}
