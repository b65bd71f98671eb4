#pragma once
#include <cstdint>
#include <vector>

#include "items/MixBook.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"

namespace engine {
class Button;
class GameObject;
class Toggle;
}  // namespace engine

/// Gives access to the item stacks, the rare items and the gem mixer, and keeps the mixer's
/// bookkeeping. Lives with the main scene; a second copy removes itself.
class InventorySlot;
class MixerSlot;

class InventoryManager : public engine::Component {
 public:
  /// The allowed units per mixer step.
  static constexpr int32_t DEFAULT = 1;
  static constexpr int32_t TEN_TIMES = 10;
  static constexpr int32_t HUNDRED_TIMES = 100;

  static InventoryManager* instance;

  /// Holds the InventorySlots in their fixed order; found at creation on the object tagged "InventoryUI".
  engine::GameObject* inventoryUI = nullptr;
  /// Holds the RareItemSlots; tag "RareItemUI".
  engine::GameObject* rareItemUI = nullptr;
  /// Holds the four MixerSlots; tag "MixUI".
  engine::GameObject* mixerUI = nullptr;
  /// The quantity of the mixer's current fill; -1 while the mixer is empty.
  int32_t mixMinQty = -1;
  /// Units put into the mixer per step while its first slot is filled.
  int32_t mixQtyMultiplier = DEFAULT;
  /// True until the first mixer slot's fill is finished.
  bool firstSlotEmpty = true;
  /// Found at creation on the object tagged "MixButton".
  engine::WeakRef<engine::Button> mixButton;
  engine::WeakRef<engine::Toggle> autoMixToggleButton;
  /// Every recipe mixed so far, kept in the save.
  MixBook mixBook;
  /// Raised each time a pickup has been credited to a stack or a rare item.
  engine::Event<> pickupCredited;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Shows the stacks if hidden, hides them if shown.
  void ToggleInventoryUI();
  /// Drops every reservation on the stacks; run when the combination panel opens.
  void InitInventorySlot();
  /// Empties the mixer without giving its units back; the stacks keep their reservations until
  /// the combination panel opens again.
  void ClearAllMixerSlotsNoReturn();
  /// Units per mixer step: 1, 10 or 100; any other value is ignored.
  void ChangeMixQtyMultiplier(int value);
  /// Empties the mixer and gives every unit back to its stack's free count.
  void ClearAllMixerSlots();
  /// Takes what the mixer holds from the stacks' real counts and empties it.
  void ConfirmMixerSlots();

  /// The first stack of `slotIndex` in the stacks' order, or null.
  InventorySlot* FirstStack(int slotIndex) const;
  /// The mixer's slots in their order.
  std::vector<MixerSlot*> MixerSlots() const;
};
