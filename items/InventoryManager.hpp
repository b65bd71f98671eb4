#pragma once
#include <cstdint>

#include "platform/Component.hpp"

namespace engine {
class GameObject;
}

/// Owns the item stacks and the gem mixer's bookkeeping. Lives with the main scene; a second copy
/// removes itself.
class InventoryManager : public engine::Component {
 public:
  static InventoryManager* instance;

  /// Holds the InventorySlots; found at creation on the object tagged "InventoryUI".
  engine::GameObject* inventoryUI = nullptr;
  /// The quantity of the mixer's current fill; -1 while the mixer is empty.
  int32_t mixMinQty = -1;
  /// True until the first mixer slot's fill is finished.
  bool firstSlotEmpty = true;

  void Awake() override;
  void OnDestroy() override;

  /// Drops every reservation on the stacks; run when the combination panel opens.
  void InitInventorySlot();
  /// Empties the mixer without giving its units back; the stacks keep their reservations until
  /// the combination panel opens again.
  void ClearAllMixerSlotsNoReturn();
};
