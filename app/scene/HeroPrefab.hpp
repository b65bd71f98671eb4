#pragma once
#include "app/content/GearTableLoader.hpp"
#include "platform/Math.hpp"

namespace engine {
class GameObject;
class Scene;
class Slider;
}  // namespace engine
class ArmorSlot;
class PlayerCharacter;
class WeaponSlot;

/// The life bar rests at this scale and pulses from it when life is refilled, so its pictures are
/// laid out at the inverse size.
inline constexpr float kHeroLifeBarRestingScale = 0.02f;

/// The hero and what stands with it, for the rest of the scene to hook into.
struct HeroParts {
  PlayerCharacter* hero = nullptr;
  /// On the objects tagged "WeaponSlot" and "ArmorSlot", made from the gear tables.
  WeaponSlot* weaponSlot = nullptr;
  ArmorSlot* armorSlot = nullptr;
  /// The life bar's object (its scale pulses) and the two bars' fills.
  engine::GameObject* lifeBar = nullptr;
  engine::Slider* lifeProgressBar = nullptr;
  engine::Slider* manaProgressBar = nullptr;
};

/// Builds the weapon and armor slots from the tables and the hero tagged "Player" with its feet at
/// `feet`: the rig the "Hero" controller poses (Shadow, Rig/Body, Rig/Arm, Rig/Arm/Hand with the
/// weapon and the nocked arrow), the clip sets of the three armors, the launch and aim points, the
/// arrow, bolt and sword-beam templates, the melee volume, and the life and mana bars over its head.
/// The hero starts with the slots' level-1 sword and plate.
HeroParts BuildHero(engine::Scene& scene, const WeaponTables& weapons, const ArmorTables& armors, engine::Vector2 feet);
