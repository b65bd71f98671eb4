#include "items/InventoryManager.hpp"

#include "items/InventorySlot.hpp"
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

void InventoryManager::ClearAllMixerSlotsNoReturn() {
  mixMinQty = -1;
  firstSlotEmpty = true;
}
