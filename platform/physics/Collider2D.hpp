#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

class Rigidbody2D;

/// A shape that touches other shapes. It joins the Rigidbody2D of its own object; without one it
/// is a static collider that follows its transform. Its shape follows the object's lossy scale and
/// rotation at every physics step. A trigger blocks nothing and reports contacts through
/// OnTriggerEnter2D, whatever the body types of the two sides; a disabled collider touches
/// nothing, and enabling it again reports the shapes it overlaps as new contacts.
class Collider2D : public Component {
 public:
  /// Centre of the shape in the object's space, before scaling.
  Vector2 offset;
  bool isTrigger = false;
  /// Two colliders touch only when each one's mask holds the other's category.
  uint16_t categoryBits = 0x0001;
  uint16_t maskBits = 0xFFFF;
  float friction = 0.4f;
  float bounciness = 0;

  /// The enabled Rigidbody2D of this object, or null for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  /// Puts in `out` the convex outline, counter-clockwise, in the object's space scaled by `scale`;
  /// empty when the shape is too small to touch anything. Asked at every step, into a buffer the
  /// caller keeps, so that it allocates nothing.
  virtual void Outline(Vector2 scale, std::vector<Vector2>& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
