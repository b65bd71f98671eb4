/*
 * Keeps the collider registered with the physics world while it is enabled; disabling and
 * destroying both unregister it, and a repeated Remove finds nothing and returns.
 */
#include "platform/physics/Collider2D.hpp"

#include "platform/Engine.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace engine {

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetEngine().Physics().AttachedRigidbody(*this); }

void Collider2D::OnEnable() { GetEngine().Physics().Add(*this); }

void Collider2D::OnDisable() { GetEngine().Physics().Remove(*this); }

void Collider2D::OnDestroy() { GetEngine().Physics().Remove(*this); }

}  // namespace engine
