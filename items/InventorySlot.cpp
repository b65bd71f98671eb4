#include "items/InventorySlot.hpp"

#include <string>

#include "items/ItemWindowSlot.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace {

constexpr const char* BAD_ADD_QTY = "수량이 잘못 들어옴 0 or 음수";
constexpr const char* OVER_MAX_STACK = "maxStack 초과";
constexpr const char* BAD_SUB_QTY = "subQty 가 1이상 양수만 들어와야함";
constexpr const char* SUB_OVER_STACKS = "subQty 가 totalStacks 보다 작거나 같은 수여야 함";

/// The shared checks of a payment or a reservation from `stacks`.
bool CanTake(int32_t stacks, int subQty) {
  if (subQty <= 0) {
    engine::Log::Error(BAD_SUB_QTY);
    return false;
  }
  if (stacks < subQty) {
    engine::Log::Error(SUB_OVER_STACKS);
    return false;
  }
  return true;
}

}  // namespace

engine::Color InventorySlot::IconColor(int32_t stacks) {
  return {1, 1, 1, stacks <= 0 ? EMPTY_ICON_ALPHA : 1.0f};
}

void InventorySlot::Start() {
  if (iconImage && iventorySlotItem) iconImage->sprite = iventorySlotItem->sprite;
  UpdateInventorySlotUI();
}

void InventorySlot::AddStacks(int addQty) {
  if (addQty <= 0) {
    engine::Log::Error(BAD_ADD_QTY);
    return;
  }
  if (static_cast<int64_t>(totalStacks) + addQty > maxStack) {
    engine::Log::Error(OVER_MAX_STACK);
    return;
  }
  totalStacks += addQty;
  virtualStacks += addQty;
  if (isVirtualStacks) {
    UpdateInventorySlotUIVirtual();
  } else {
    UpdateInventorySlotUI();
  }
}

void InventorySlot::SubStacks(int subQty) {
  if (!CanTake(totalStacks, subQty)) return;
  // The reserved count catches up at the next InitVirtualStacks.
  totalStacks -= subQty;
  UpdateInventorySlotUI();
}

void InventorySlot::SubPenaltyStacks(int subQty) {
  if (subQty <= 0) {
    engine::Log::Error(BAD_SUB_QTY);
    return;
  }
  totalStacks = totalStacks > subQty ? totalStacks - subQty : 0;
  UpdateInventorySlotUI();
}

void InventorySlot::SubStacksVirtual(int subQty) {
  if (!CanTake(virtualStacks, subQty)) return;
  isVirtualStacks = true;
  virtualStacks -= subQty;
  UpdateInventorySlotUIVirtual();
}

void InventorySlot::InitVirtualStacks() {
  UpdateInventorySlotUI();
  isVirtualStacks = false;
  virtualStacks = totalStacks;
}

void InventorySlot::UpdateInventorySlotUI() {
  ShowCount(totalStacks);
  for (const auto& windowSlot : itemWindowSlotArray) {
    if (windowSlot) windowSlot->ChangeItemWindowSlot(totalStacks);
  }
}

void InventorySlot::UpdateInventorySlotUIVirtual() { ShowCount(virtualStacks); }

void InventorySlot::HighlightSlot() {}

void InventorySlot::ClearHighlightSlot() {}

void InventorySlot::ShowCount(int32_t stacks) {
  if (stacksText) stacksText->text = std::to_string(stacks);
  if (iconImage) iconImage->color = IconColor(stacks);
}
