/*
 * Registers the body while enabled and collects pushes in fields the physics step reads.
 */
#include "platform/physics/Rigidbody2D.hpp"

#include "platform/Engine.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace engine {

// Forces add up until the step's write-back clears them.
void Rigidbody2D::AddForce(Vector2 force) { pendingForce_ = pendingForce_ + force; }

void Rigidbody2D::AddImpulse(Vector2 impulse) {
  // Mass 2 turns impulse 6 into 3 units per second.
  if (mass > 0) velocity = velocity + impulse * (1 / mass);
}

void Rigidbody2D::OnEnable() { GetEngine().Physics().Add(*this); }

void Rigidbody2D::OnDisable() { GetEngine().Physics().Remove(*this); }

void Rigidbody2D::OnDestroy() { GetEngine().Physics().Remove(*this); }

}  // namespace engine
