#pragma once
#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

/// A magic bolt or the sword beam: flies straight and passes through every enemy on its way
/// until a wall.
class StraightProjectile : public engine::Component {
 public:
  engine::SpriteRenderer* spriteRenderer = nullptr;
  ColorType colorType = ColorType::Blue;
  float damage = 0;
  /// Kept for the templates; the shooter sets the velocity.
  float speed = 100;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void InitProjectile(ColorType equippedWeaponColorType, float damage);

 private:
  engine::Rigidbody2D* body_ = nullptr;
};
