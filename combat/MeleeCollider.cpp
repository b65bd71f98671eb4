/*
 * Turns a sword swing into a single hit: arming sets colour and damage and opens the volume, and
 * the first enemy contact closes it and passes the hit on.
 */
#include "combat/MeleeCollider.hpp"

#include "enemies/Enemy.hpp"
#include "platform/GameObject.hpp"

void MeleeCollider::Start() { boxCollider2D = gameObject().GetComponent<engine::BoxCollider2D>(); }

void MeleeCollider::InitMeleeCollider(ColorType equippedWeaponColorType, float damageValue) {
  colorType = equippedWeaponColorType;
  damage = damageValue;
  if (boxCollider2D != nullptr) boxCollider2D->enabled(true);
  gameObject().transform.localScale = ARMED_SCALE;
}

void MeleeCollider::OnTriggerEnter2D(engine::Collider2D& other) {
  // Contacts with other objects return before the volume folds, so they do not use up the swing.
  if (other.gameObject().tag != "Enemy") return;
  // Disabling drops the other contacts of this step: two overlapping enemies take one hit.
  if (boxCollider2D != nullptr) boxCollider2D->enabled(false);
  gameObject().transform.localScale = engine::Vector3{0, 0, 0};
  if (Enemy* enemy = other.gameObject().GetComponent<Enemy>()) enemy->EnemyTakeDamage(colorType, damage);
}
