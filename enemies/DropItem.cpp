/*
 * Sets up a pickup first and pays it out later. TakeSize fixes the size and units, Init applies
 * picture and scale and starts the timer, and DestroyObject credits the inventory before removing
 * the object. The index and size must be set before Init, which reads them once for the look;
 * Credit reads the index and units when the delay ends.
 */
#include "enemies/DropItem.hpp"

#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/RareItemSlot.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace {

constexpr int32_t FIRST_RARE_INDEX = 13;
constexpr float LARGE_SCALE = 1.5f;
constexpr float SMALL_SCALE = 0.5f;

}  // namespace

void DropItem::Awake() { spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>(); }

void DropItem::TakeSize(int32_t size) {
  if (size == ToInt(ItemSize::Medium)) {
    itemSize = ItemSize::Medium;
    qty = MEDIUM_QTY;
  } else if (size == ToInt(ItemSize::Large)) {
    itemSize = ItemSize::Large;
    qty = LARGE_QTY;
  } else {
    itemSize = ItemSize::Small;
    qty = 1;
  }
}

void DropItem::Init(float delay) {
  if (spriteRenderer != nullptr && itemIdx >= 0 && static_cast<size_t>(itemIdx) < spriteArr.size()) {
    spriteRenderer->sprite = spriteArr[static_cast<size_t>(itemIdx)];
  }
  // Indices below 13 are scaled by size, to 1.5 or 0.5; medium pickups and rare items keep the
  // scale they have.
  if (itemIdx < FIRST_RARE_INDEX) {
    if (itemSize == ItemSize::Large) gameObject().transform.localScale = {LARGE_SCALE, LARGE_SCALE, 1};
    if (itemSize == ItemSize::Small) gameObject().transform.localScale = {SMALL_SCALE, SMALL_SCALE, 1};
  }
  StartCoroutine(DestroyObject(delay));
}

engine::Routine DropItem::DestroyObject(float delay) {
  co_await engine::WaitForSeconds{delay};
  Credit();
  GetEngine().Destroy(&gameObject());
}

// With no inventory or no matching slot, nothing is credited and no event is raised, yet the
// pickup still disappears.
void DropItem::Credit() const {
  InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr) return;
  if (itemIdx < FIRST_RARE_INDEX) {
    if (InventorySlot* slot = inventory->FirstStack(itemIdx)) {
      slot->AddStacks(qty);
      inventory->pickupCredited.Invoke();
    }
    return;
  }
  if (inventory->rareItemUI == nullptr) return;
  for (RareItemSlot* slot : inventory->rareItemUI->GetComponentsInChildren<RareItemSlot>(true)) {
    if (slot->RareItemSlotIdx() != itemIdx) continue;
    slot->AddStacks(qty);
    inventory->pickupCredited.Invoke();
    return;
  }
}
