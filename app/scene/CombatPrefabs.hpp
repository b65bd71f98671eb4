#pragma once
#include <string>

#include "platform/Scene.hpp"

// Templates of the objects the hero's attacks create or carry: the damage number, the arrow, the
// staff bolts, the sword beam and the melee volume. Pictures come from the art under
// assets/art/combat when it is loaded; without it the objects work and draw nothing.

/// Height of the popup text object: the popup's font sizes (8 normal, 12 critical) are in its units.
inline constexpr float kDamagePopupTextScale = 0.035f;
/// The melee volume at rest: a sliver in front of the hero that arming widens 35 times.
inline constexpr float kMeleeBaseWidth = 0.1f;
inline constexpr float kMeleeHeight = 1.2f;

/// A damage number: DamagePopup on the root, its TextMesh on the child "Text".
void BuildDamagePopup(engine::GameObject& root);
/// An arrow tagged "Projectile": ParabolaProjectile, a body under gravity, a thin trigger box and
/// the sprite "projectile_arrow".
void BuildArrowProjectile(engine::GameObject& root);
/// A staff's bolt tagged "Projectile": StraightProjectile without gravity, showing `spriteName`.
engine::Prefab MagicBoltPrefab(std::string spriteName = "projectile_magic_bolt");
/// The sword beam: a StraightProjectile with a tall trigger box.
void BuildSwordBeamProjectile(engine::GameObject& root);
/// The melee volume for the hero's `meleeCollider` child: a MeleeCollider and its disarmed trigger box.
void BuildMeleeCollider(engine::GameObject& root);
