#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "items/BaseItem.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

class ItemWindowSlot;

/// One stack of a material, identified by its item index. Keeps the real count and the count left
/// after the mixer's reservations, so that filling the mixer never touches what the player owns.
class InventorySlot : public engine::Component {
 public:
  static constexpr int32_t maxStack = 99999999;
  /// How an icon looks over an empty count.
  static constexpr float EMPTY_ICON_ALPHA = 0.6f;

  /// The stack's `ItemIndex`; set in the scene.
  int32_t slotIndex = 0;
  std::shared_ptr<const BaseItem> iventorySlotItem;
  engine::WeakRef<engine::Image> iconImage;
  engine::WeakRef<engine::Text> stacksText;
  /// Other places that show this stack's real count.
  std::vector<engine::WeakRef<ItemWindowSlot>> itemWindowSlotArray;
  /// The stack button's background and its two looks; no operation changes them.
  engine::WeakRef<engine::Image> itemButtonBgImg;
  std::shared_ptr<const engine::Sprite> normalImg;
  std::shared_ptr<const engine::Sprite> highlightImg;

  /// The real count; saved.
  int32_t totalStacks = 0;
  /// The real count less what the mixer holds.
  int32_t virtualStacks = 0;
  /// True while the display shows `virtualStacks`.
  bool isVirtualStacks = false;

  int32_t SlotIdx() const { return slotIndex; }

  void Start() override;

  /// Credits the whole amount or, past `maxStack`, nothing.
  void AddStacks(int addQty);
  /// Pays from the real count; callers check `totalStacks` first. What the mixer holds stays
  /// reserved, and the free count never exceeds the real one.
  void SubStacks(int subQty);
  /// The death penalty: takes up to `subQty` units and never goes below 0.
  void SubPenaltyStacks(int subQty);
  /// Reserves units for the mixer without touching the real count.
  void SubStacksVirtual(int subQty);
  /// Drops every reservation on this stack.
  void InitVirtualStacks();

  /// Shows the real count here and in every item window display.
  void UpdateInventorySlotUI();
  /// Shows the reserved count here only.
  void UpdateInventorySlotUIVirtual();
  /// Moves units of this stack into the mixer: while its first slot is filled, up to the mixer's
  /// step there; afterwards the fill's quantity into the next free slot that takes the item. True
  /// when something moved.
  bool ClickInventorySlot();
  void HighlightSlot();
  void ClearHighlightSlot();

  /// The icon's tint for a count: dimmed at 0 or less.
  static engine::Color IconColor(int32_t stacks);

 private:
  void ShowCount(int32_t stacks);
  void KeepReservationsOnWhatIsLeft(int32_t taken);
};
