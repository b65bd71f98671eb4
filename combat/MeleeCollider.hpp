#pragma once
#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/physics/BoxCollider2D.hpp"

/// The sword's hit volume in front of the hero. Armed by a sword hit, it widens and damages the
/// first enemy it touches, then folds away until the next arming.
class MeleeCollider : public engine::Component {
 public:
  static constexpr engine::Vector3 ARMED_SCALE{35, 1, 1};

  ColorType colorType = ColorType::Red;
  float damage = 0;
  engine::BoxCollider2D* boxCollider2D = nullptr;

  void Start() override;
  /// Arms the volume for one hit of the given colour and damage.
  void InitMeleeCollider(ColorType equippedWeaponColorType, float damage);
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
