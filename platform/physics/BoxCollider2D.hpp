#pragma once
#include "platform/physics/Collider2D.hpp"

namespace engine {

/// A box, `size` wide and high in the object's space, centred at `offset`.
class BoxCollider2D : public Collider2D {
 public:
  /// Below this width or height in the world a box touches nothing; scale it to 0 to switch it off.
  static constexpr float minimumSize = 0.01f;

  Vector2 size{1, 1};

  /// The four corners, or none when the scaled box is thinner than `minimumSize`.
  void Outline(Vector2 scale, std::vector<Vector2>& out) const override;
};

}  // namespace engine
