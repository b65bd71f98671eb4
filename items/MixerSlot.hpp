#pragma once
#include <cstdint>
#include <memory>

#include "items/BaseItem.hpp"
#include "platform/Component.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

/// One of the gem mixer's four slots: three gem slots (0 to 2) and the special slot (3). Holds
/// units the stacks only reserve until a mix takes them.
class MixerSlot : public engine::Component {
 public:
  static constexpr int32_t maxStack = 999999;
  static constexpr int32_t SPECIAL_SLOT_INDEX = 3;
  static constexpr int32_t SLOT_COUNT = 4;

  int32_t slotIndex = 0;
  engine::WeakRef<engine::Text> stacksText;
  engine::WeakRef<engine::Image> iconImage;
  bool isSpecialSlot = false;
  std::shared_ptr<const BaseItem> mixItem;
  int32_t totalStacks = 0;
  bool isEmpty = true;

  int32_t SlotIdx() const { return slotIndex; }

  /// Empties itself.
  void Start() override;

  /// Gem slots take gems and crystals; the special slot crystals and special stones.
  bool CheckAddToMixerSlot(const BaseItem& addItem) const;
  void AddToMixerSlot(std::shared_ptr<const BaseItem> addItem, int addQty);
  /// Empties the slot and gives its units back to the free count of their stack.
  void ClearMixerSlotAndUI();
  /// Empties the slot without giving anything back.
  void ConfirmMixerSlotAndUI();
  /// Shows the quantity and the item, and lets the mix button take taps only with all four slots
  /// filled.
  void UpdateMixerSlotUI();

  bool IsFilled() const { return !isEmpty && totalStacks > 0 && mixItem != nullptr; }
};
