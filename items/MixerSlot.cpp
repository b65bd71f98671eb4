/*
 * Holds the units of one item set aside for a mix and redraws the slot after each change.
 * AddToMixerSlot raises the count, and two methods empty it: ClearMixerSlotAndUI first returns the
 * units to their stack, while ConfirmMixerSlotAndUI simply drops them. All of these end in
 * UpdateMixerSlotUI, which also recounts the filled slots to set the mix button. AddToMixerSlot
 * does not look at the item's type, so the caller has to ask CheckAddToMixerSlot first.
 */
#include "items/MixerSlot.hpp"

#include <algorithm>
#include <string>

#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

void MixerSlot::Start() { ConfirmMixerSlotAndUI(); }

bool MixerSlot::CheckAddToMixerSlot(const BaseItem& addItem) const {
  if (slotIndex >= 0 && slotIndex < SPECIAL_SLOT_INDEX) {
    return addItem.itemType == ItemType::Gem || addItem.itemType == ItemType::Crystal;
  }
  if (slotIndex == SPECIAL_SLOT_INDEX) {
    return addItem.itemType == ItemType::Crystal || addItem.itemType == ItemType::SpecialStone;
  }
  return false;
}

void MixerSlot::AddToMixerSlot(std::shared_ptr<const BaseItem> addItem, int addQty) {
  if (addQty <= 0) {
    engine::Log::Error("수량이 잘못 들어옴 0 or 음수");
    return;
  }
  // The sum is made in 64 bits so that a huge quantity cannot wrap past the check: 999998 + 1 is
  // accepted, 999999 + 1 is refused whole.
  if (static_cast<int64_t>(totalStacks) + addQty > maxStack) {
    engine::Log::Error("maxStack 초과");
    return;
  }
  totalStacks += addQty;
  mixItem = std::move(addItem);
  isEmpty = false;
  UpdateMixerSlotUI();
}

void MixerSlot::ClearMixerSlotAndUI() {
  if (mixItem != nullptr && totalStacks > 0 && InventoryManager::instance != nullptr) {
    // With 3 units here, 5 free and 7 in the stack, the free count becomes 7, not 8.
    if (InventorySlot* stack = InventoryManager::instance->FirstStack(mixItem->SlotIdx())) {
      // Units the stack lost while they sat here do not come back.
      stack->virtualStacks = std::min(stack->virtualStacks + totalStacks, stack->totalStacks);
      stack->UpdateInventorySlotUIVirtual();
    }
  }
  // Has to come last, because it wipes the item and the count used above.
  ConfirmMixerSlotAndUI();
}

void MixerSlot::ConfirmMixerSlotAndUI() {
  totalStacks = 0;
  mixItem = nullptr;
  isEmpty = true;
  UpdateMixerSlotUI();
}

void MixerSlot::UpdateMixerSlotUI() {
  const bool shown = totalStacks > 0 && mixItem != nullptr;
  if (engine::Text* text = stacksText.Get()) text->text = shown ? std::to_string(totalStacks) : "";
  if (engine::Image* icon = iconImage.Get()) {
    // A blank icon: no sprite would draw a solid rectangle.
    icon->sprite = shown ? mixItem->sprite : nullptr;
    icon->color.a = shown ? 1.0f : 0.0f;
  }
  InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr || inventory->mixerUI == nullptr) return;
  int filled = 0;
  for (const MixerSlot* slot : inventory->mixerUI->GetComponentsInChildren<MixerSlot>(true)) {
    if (slot->slotIndex <= SPECIAL_SLOT_INDEX && slot->IsFilled()) ++filled;
  }
  // Emptying one of four filled slots brings the count to 3 and disables the button again.
  if (engine::Button* button = inventory->mixButton.Get()) button->interactable = filled == SLOT_COUNT;
}
