/*
 * Draws its own copy of a stack's count, which InventorySlot pushes in, and borrows that class's
 * tint so that both displays dim alike.
 */
#include "items/ItemWindowSlot.hpp"

#include <string>

#include "items/InventorySlot.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

void ItemWindowSlot::Start() { UpdateItemWindowSlotUI(); }

void ItemWindowSlot::UpdateItemWindowSlotUI() {
  if (stacksText) stacksText->text = std::to_string(totalStacks);
  if (iconImage) iconImage->color = InventorySlot::IconColor(totalStacks);
}

void ItemWindowSlot::ChangeItemWindowSlot(int newStacks) {
  totalStacks = newStacks;
  UpdateItemWindowSlotUI();
}
