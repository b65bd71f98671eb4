#pragma once
#include <cstdint>
#include <memory>

#include "platform/Math.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;

/// The 2D physics world: one body per object that carries a Rigidbody2D or a Collider2D.
/// A step first takes the objects' transforms, scales and body settings, then simulates, then
/// writes moved bodies back into their transforms. Trigger contacts found during a step are only
/// queued: components hear of them in DeliverContacts, where they may create, disable and destroy
/// freely.
class PhysicsWorld {
 public:
  /// Longest simulated interval; a longer frame is cut into equal sub-steps.
  static constexpr float maxSubStep = 1.0f / 60.0f;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// World acceleration in units / s^2; (0, -9.81) unless set.
  Vector2 Gravity() const;
  void Gravity(Vector2 gravity);

  /// Advances the simulation by `deltaTime` seconds of game time; nothing happens at 0 or less.
  void Step(float deltaTime);
  /// The bodies alone advanced as Step advances them, without forces, shape updates, trigger
  /// contacts or writing back to the objects: the floor a frame's physics is measured against.
  void StepBodiesOnly(float deltaTime);
  /// Raises OnTriggerEnter2D, once per contact that began in the steps since the last call, on every
  /// enabled component of both objects; a contact whose collider was disabled or destroyed meanwhile
  /// is dropped.
  void DeliverContacts();

  /// Adds an endless static floor whose top surface lies at height `y`.
  void AddGround(float y, uint16_t categoryBits = 0x0001);
  /// Removes every floor added by AddGround.
  void RemoveGrounds();

  /// Bodies in the simulation, floors included.
  int BodyCount() const;
  /// Trigger contacts waiting for DeliverContacts.
  int PendingContactCount() const;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;

  // Idempotent: the engine may send a component's disable hook more than once.
  void Add(Rigidbody2D& rigidbody);
  void Remove(Rigidbody2D& rigidbody);
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  Rigidbody2D* AttachedRigidbody(const Collider2D& collider) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
