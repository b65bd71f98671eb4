#pragma once
#include "platform/Component.hpp"

class InventorySlot;

/// The press on a stack's button that fills the mixer: held on the first item it keeps adding to
/// the first gem slot every 0.2 seconds; after that each tap fills one more slot.
class ItemButton : public engine::Component {
 public:
  static constexpr float REPEAT_SECONDS = 0.2f;

  bool isBtnDown = false;
  float delaySecond = 0;
  float deltaTimeIncrement = 0;
  /// The stack this button moves; its parent's InventorySlot when left empty.
  InventorySlot* stack = nullptr;

  void Start() override;
  void Update() override;
  void OnPointerDown();
  void OnPointerUp();

 private:
  void Step();
};
