#include "items/InventoryManager.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

InventoryManager* InventoryManager::instance = nullptr;

void InventoryManager::Awake() {
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  inventoryUI = GetEngine().FindWithTag("InventoryUI");
}

void InventoryManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void InventoryManager::InitInventorySlot() {
  // The stacks and their virtual counts join with the inventory itself.
}

void InventoryManager::ClearAllMixerSlotsNoReturn() {
  mixMinQty = -1;
  firstSlotEmpty = true;
}
