#pragma once
#include <cstdint>

#include "platform/Component.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

/// A further display of a stack's real count elsewhere in the interface; the stack copies its count
/// in on every normal refresh.
class ItemWindowSlot : public engine::Component {
 public:
  static constexpr int32_t maxStack = 999999;

  engine::WeakRef<engine::Image> iconImage;
  engine::WeakRef<engine::Text> stacksText;
  int32_t totalStacks = 0;

  void Start() override;

  void UpdateItemWindowSlotUI();
  /// Stores the stack's count and shows it.
  void ChangeItemWindowSlot(int newStacks);
};
