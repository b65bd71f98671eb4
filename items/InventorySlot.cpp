/*
 * Keeps two counts for a stack, the real one and the part the mixer has not reserved, and draws
 * the one that applies. Credits and payments change the real count and carry the free one along,
 * while SubStacksVirtual lowers only the free one until InitVirtualStacks sets both equal again.
 * ClickInventorySlot joins the stack to the mixer: it picks a mixer slot, puts units in, reserves
 * the same number here and, for the first slot, keeps the shared `mixMinQty` in step.
 */
#include "items/InventorySlot.hpp"

#include <algorithm>
#include <string>

#include "items/InventoryManager.hpp"
#include "items/ItemWindowSlot.hpp"
#include "items/MixerSlot.hpp"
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
  // Summed in 64 bits: a full stack plus an `addQty` near the int limit would overflow 32 bits and
  // slip past this check.
  if (static_cast<int64_t>(totalStacks) + addQty > maxStack) {
    engine::Log::Error(OVER_MAX_STACK);
    return;
  }
  // Both counts rise by the same amount, so the units reserved, which are the difference between
  // them, stay as they were.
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
  totalStacks -= subQty;
  KeepReservationsOnWhatIsLeft(subQty);
}

void InventorySlot::SubPenaltyStacks(int subQty) {
  if (subQty <= 0) {
    engine::Log::Error(BAD_SUB_QTY);
    return;
  }
  // A shortage is not refused here as it is in SubStacks: with 5 units left, a penalty of 8 takes
  // 5.
  const int32_t taken = totalStacks > subQty ? subQty : totalStacks;
  totalStacks -= taken;
  KeepReservationsOnWhatIsLeft(taken);
}

// Units taken while the mixer holds some leave its reservations in place: what is still free
// shrinks by the same amount, never below nothing, so that the mixer can never reserve units that
// are gone.
void InventorySlot::KeepReservationsOnWhatIsLeft(int32_t taken) {
  // With 10 real and 6 free units the mixer holds 4. Taking 3 leaves 7 and 3, so 4 stay reserved;
  // taking 8 leaves 2 and clamps 6 - 8 to 0.
  virtualStacks = std::max(0, std::min(virtualStacks - taken, totalStacks));
  // The order matters: this call hands the real count to the item windows but also writes it here,
  // and the next one puts the free count back on this stack's own text.
  UpdateInventorySlotUI();
  if (isVirtualStacks) UpdateInventorySlotUIVirtual();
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

namespace {

/// The first mixer slot, in order, that `fits`.
template <typename Fits>
MixerSlot* FirstMixerSlot(const InventoryManager& inventory, Fits fits) {
  for (MixerSlot* slot : inventory.MixerSlots()) {
    if (fits(*slot)) return slot;
  }
  return nullptr;
}

}  // namespace

bool InventorySlot::ClickInventorySlot() {
  InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr || iventorySlotItem == nullptr) return false;
  const int32_t free = virtualStacks;
  const int32_t fill = inventory->mixMinQty;
  if (free < 1) return false;
  const BaseItem& item = *iventorySlotItem;
  if (inventory->firstSlotEmpty) {
    // A fill of -1 means an empty mixer and a positive one a fill in progress; 0 is neither, so
    // nothing may be added to it.
    if (fill == 0) return false;
    // The step shrinks to what is free: with 7 units left and a step of 10, 7 move.
    const int32_t qty = std::min(free, inventory->mixQtyMultiplier);
    // Holding the first item adds to the first slot only while it holds that same item.
    MixerSlot* slot = FirstMixerSlot(*inventory, [&](const MixerSlot& s) {
      const bool startsOrContinues = fill < 0 ? s.isEmpty : s.mixItem == iventorySlotItem;
      return s.SlotIdx() == 0 && startsOrContinues && s.CheckAddToMixerSlot(item) &&
             static_cast<int64_t>(s.totalStacks) + qty <= MixerSlot::maxStack;
    });
    if (slot == nullptr) return false;
    slot->AddToMixerSlot(iventorySlotItem, qty);
    SubStacksVirtual(qty);
    // The -1 of an empty mixer has to be replaced, not added to: steps of 10 give 10, then 20.
    inventory->mixMinQty = fill < 0 ? qty : fill + qty;
    return true;
  }
  // Later slots take exactly the first slot's quantity or nothing, so a stack with 19 free units
  // cannot join a fill of 20.
  if (fill < 1 || free < fill) return false;
  MixerSlot* slot = FirstMixerSlot(*inventory, [&](const MixerSlot& s) { return s.isEmpty && s.CheckAddToMixerSlot(item); });
  if (slot == nullptr) return false;
  slot->AddToMixerSlot(iventorySlotItem, fill);
  SubStacksVirtual(fill);
  return true;
}

void InventorySlot::HighlightSlot() {}

void InventorySlot::ClearHighlightSlot() {}

void InventorySlot::ShowCount(int32_t stacks) {
  if (stacksText) stacksText->text = std::to_string(stacks);
  if (iconImage) iconImage->color = IconColor(stacks);
}
