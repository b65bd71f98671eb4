#pragma once
#include "platform/Component.hpp"

namespace engine {
class GameObject;
}

/// Owns the item stacks. Only the stack container so far.
class InventoryManager : public engine::Component {
 public:
  static InventoryManager* instance;

  /// Holds the InventorySlots; found at creation on the object tagged "InventoryUI".
  engine::GameObject* inventoryUI = nullptr;

  void Awake() override;
  void OnDestroy() override;
};
