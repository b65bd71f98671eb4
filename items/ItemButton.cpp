/*
 * Turns presses on a stack's button into mixer steps. While the first slot is being filled, Update
 * repeats Step during the hold, and the release ends that phase by clearing the shared
 * `firstSlotEmpty`. From then on the release itself makes one Step.
 */
#include "items/ItemButton.hpp"

#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/MixerSlot.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "presentation/SoundManager.hpp"

void ItemButton::Start() {
  if (stack != nullptr) return;
  // The search starts at this object and climbs, so the nearest InventorySlot wins.
  for (engine::GameObject* object = &gameObject(); object != nullptr && stack == nullptr; object = object->Parent()) {
    stack = object->GetComponent<InventorySlot>();
  }
}

void ItemButton::Update() {
  const InventoryManager* inventory = InventoryManager::instance;
  if (!isBtnDown || inventory == nullptr || !inventory->firstSlotEmpty) return;
  deltaTimeIncrement += GetEngine().time.deltaTime;
  // The delay is 0 after a release, so a new press steps on its first frame; later steps wait for
  // 0.2 seconds to add up.
  if (delaySecond <= deltaTimeIncrement) {
    delaySecond = REPEAT_SECONDS;
    deltaTimeIncrement = 0;
    Step();
  }
}

void ItemButton::OnPointerDown() { isBtnDown = true; }

void ItemButton::OnPointerUp() {
  isBtnDown = false;
  delaySecond = 0;
  InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr) return;
  if (!inventory->firstSlotEmpty) {
    Step();
    return;
  }
  if (inventory->mixerUI == nullptr) return;
  // A press that moved nothing leaves the first slot unfilled and the flag true, so the next press
  // can still start the fill.
  for (const MixerSlot* slot : inventory->mixerUI->GetComponentsInChildren<MixerSlot>(true)) {
    if (slot->SlotIdx() == 0 && slot->IsFilled()) {
      inventory->firstSlotEmpty = false;
      return;
    }
  }
}

void ItemButton::Step() {
  const bool moved = stack != nullptr && stack->ClickInventorySlot();
  if (SoundManager::instance != nullptr) {
    SoundManager::instance->Play(moved ? "Gems_Few_03" : "Click back sounds 22 (Mix Can't)", SoundType::SFX);
  }
}
