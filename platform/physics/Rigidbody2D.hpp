#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

/// How a body takes part in the simulation.
enum class RigidbodyType2D {
  Dynamic,    ///< moved by velocity, gravity, forces and collisions
  Kinematic,  ///< moved by its velocity only; pushes dynamic bodies, nothing pushes it
  Static,     ///< never moves by itself
};

/// A 2D physics body for its object. The object's colliders become its shape. The fields are read
/// at each physics step and the velocities written back after it; every body also follows its
/// transform, so code or a tween that moves the object moves the body.
class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  Vector2 velocity;           ///< world units per second
  float angularVelocity = 0;  ///< degrees per second, counter-clockwise
  float gravityScale = 1;
  float mass = 1;
  bool freezeRotation = false;
  /// A body that is not simulated stands still and makes no contacts.
  bool simulated = true;

  /// Pushes the body with `force` (mass x units / s^2) during the next physics step.
  void AddForce(Vector2 force);
  /// Changes the velocity at once by `impulse` / mass.
  void AddImpulse(Vector2 impulse);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  Vector2 pendingForce_;
};

}  // namespace engine
