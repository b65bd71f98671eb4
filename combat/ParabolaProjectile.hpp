#pragma once
#include <memory>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

/// An arrow: a body under gravity that points along its flight. It hits the first enemy it
/// touches, or, piercing, every enemy on its way until a wall.
class ParabolaProjectile : public engine::Component {
 public:
  engine::SpriteRenderer* spriteRenderer = nullptr;
  ColorType colorType = ColorType::Green;
  float damage = 0;
  bool isPenetrable = false;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void InitProjectile(ColorType equippedWeaponColorType, float damage);
  void InitProjectile(ColorType equippedWeaponColorType, float damage, bool isPenetrable);
  void SetSprite(std::shared_ptr<const engine::Sprite> sprite);

 private:
  engine::Rigidbody2D* body_ = nullptr;
};
