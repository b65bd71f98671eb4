/*
 * Flies an arrow and deals its hit: the shooter sets sprite, colour, damage and piercing after
 * creation, Update turns the arrow along its velocity, and contacts with enemies and walls decide
 * when it goes.
 */
#include "combat/ParabolaProjectile.hpp"

#include <cmath>
#include <numbers>

#include "enemies/Enemy.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"

void ParabolaProjectile::Awake() {
  spriteRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  body_ = gameObject().GetComponent<engine::Rigidbody2D>();
}

void ParabolaProjectile::Update() {
  if (body_ == nullptr) return;
  const engine::Vector2 v = body_->velocity;
  // The angle is in degrees: a velocity of (1, 1) gives 45 and (0, -1) gives -90, so the tip sinks
  // as gravity bends the path.
  gameObject().transform.localRotation = std::atan2(v.y, v.x) * 180.0f / std::numbers::pi_v<float>;
}

void ParabolaProjectile::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& hit = other.gameObject();
  if (hit.tag == "Wall") {
    GetEngine().Destroy(&gameObject());
  } else if (hit.tag == "Enemy") {
    if (Enemy* enemy = hit.GetComponent<Enemy>()) enemy->EnemyTakeDamage(colorType, damage);
    // Once destroyed the arrow hears no more contacts, even those of the same step.
    if (!isPenetrable) GetEngine().Destroy(&gameObject());
  }
}

// Shots set up without a piercing flag stop at the first enemy.
void ParabolaProjectile::InitProjectile(ColorType equippedWeaponColorType, float damageValue) {
  InitProjectile(equippedWeaponColorType, damageValue, false);
}

void ParabolaProjectile::InitProjectile(ColorType equippedWeaponColorType, float damageValue, bool penetrable) {
  colorType = equippedWeaponColorType;
  damage = damageValue;
  isPenetrable = penetrable;
}

void ParabolaProjectile::SetSprite(std::shared_ptr<const engine::Sprite> sprite) {
  if (spriteRenderer != nullptr) spriteRenderer->sprite = std::move(sprite);
}
