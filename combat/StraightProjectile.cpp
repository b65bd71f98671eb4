/*
 * Turns a shot to face its flight on each update and settles what it touches: a wall destroys it,
 * while an enemy takes the stored damage and the shot flies on.
 */
#include "combat/StraightProjectile.hpp"

#include <cmath>
#include <numbers>

#include "enemies/Enemy.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"

void StraightProjectile::Awake() { body_ = gameObject().GetComponent<engine::Rigidbody2D>(); }

void StraightProjectile::Update() {
  if (body_ == nullptr) return;
  const engine::Vector2 v = body_->velocity;
  // atan2 yields radians and the rotation is kept in degrees: velocity (0, 1) gives 90, and a zero
  // velocity gives 0.
  gameObject().transform.localRotation = std::atan2(v.y, v.x) * 180.0f / std::numbers::pi_v<float>;
}

void StraightProjectile::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& hit = other.gameObject();
  if (hit.tag == "Wall") {
    GetEngine().Destroy(&gameObject());
  } else if (hit.tag == "Enemy") {
    if (Enemy* enemy = hit.GetComponent<Enemy>()) enemy->EnemyTakeDamage(colorType, damage);
  }
}

void StraightProjectile::InitProjectile(ColorType equippedWeaponColorType, float damageValue) {
  colorType = equippedWeaponColorType;
  damage = damageValue;
}
