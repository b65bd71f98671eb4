/*
 * Finds the inventory and mixer panels by tag and settles what lies in the mixer slots. The slots
 * are looked up in their panels on each call, not cached. Whichever way the mixer is emptied,
 * mixMinQty returns to -1 and firstSlotEmpty to true, the same values Start sets.
 */
#include "items/InventoryManager.hpp"

#include "items/InventorySlot.hpp"
#include "items/MixerSlot.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Button.hpp"

InventoryManager* InventoryManager::instance = nullptr;

void InventoryManager::Awake() {
  engine::Engine& engine = GetEngine();
  inventoryUI = engine.FindWithTag("InventoryUI");
  rareItemUI = engine.FindWithTag("RareItemUI");
  mixerUI = engine.FindWithTag("MixUI");
  if (engine::GameObject* button = engine.FindWithTag("MixButton")) mixButton = button->GetComponent<engine::Button>();
  if (instance != nullptr && instance != this) {
    engine.Destroy(&gameObject());
    return;
  }
  instance = this;
}

void InventoryManager::Start() {
  firstSlotEmpty = true;
  mixMinQty = -1;
  mixQtyMultiplier = DEFAULT;
}

void InventoryManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void InventoryManager::ToggleInventoryUI() {
  if (inventoryUI != nullptr) inventoryUI->SetActive(!inventoryUI->activeSelf());
}

void InventoryManager::InitInventorySlot() {
  if (inventoryUI == nullptr) return;
  for (InventorySlot* slot : inventoryUI->GetComponentsInChildren<InventorySlot>(true)) slot->InitVirtualStacks();
}

// Ends the slots with the same call as ConfirmMixerSlots, but takes nothing from the stacks.
void InventoryManager::ClearAllMixerSlotsNoReturn() {
  for (MixerSlot* slot : MixerSlots()) slot->ConfirmMixerSlotAndUI();
  mixMinQty = -1;
  firstSlotEmpty = true;
}

void InventoryManager::ChangeMixQtyMultiplier(int value) {
  // Other values are ignored and the current multiplier stays.
  if (value == DEFAULT || value == TEN_TIMES || value == HUNDRED_TIMES) mixQtyMultiplier = value;
}

void InventoryManager::ClearAllMixerSlots() {
  for (MixerSlot* slot : MixerSlots()) slot->ClearMixerSlotAndUI();
  mixMinQty = -1;
  firstSlotEmpty = true;
}

void InventoryManager::ConfirmMixerSlots() {
  for (MixerSlot* slot : MixerSlots()) {
    // Item and count are read and paid for before ConfirmMixerSlotAndUI touches the slot.
    if (slot->mixItem != nullptr && slot->totalStacks > 0) {
      if (InventorySlot* stack = FirstStack(slot->mixItem->SlotIdx())) stack->SubStacks(slot->totalStacks);
    }
    slot->ConfirmMixerSlotAndUI();
  }
  // Runs after the whole payment, so the virtual stacks are set up again from the reduced stacks.
  InitInventorySlot();
  mixMinQty = -1;
  firstSlotEmpty = true;
}

// Gives null when there is no inventory panel, so callers have to check.
InventorySlot* InventoryManager::FirstStack(int slotIndex) const {
  if (inventoryUI == nullptr) return nullptr;
  return inventoryUI->FindComponentInChildren<InventorySlot>(
      true, [slotIndex](const InventorySlot& slot) { return slot.SlotIdx() == slotIndex; });
}

std::vector<MixerSlot*> InventoryManager::MixerSlots() const {
  if (mixerUI == nullptr) return {};
  return mixerUI->GetComponentsInChildren<MixerSlot>(true);
}
