#pragma once

namespace engine {

/// The 2D physics world.
class PhysicsWorld {
 public:
  void Step(float deltaTime);
  /// Raises the trigger contacts that began during the last step.
  void DeliverContacts();
};

}  // namespace engine
