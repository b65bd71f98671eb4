#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/Enums.hpp"
#include "platform/render/Texture.hpp"

/// One weapon at one level, as authored in the weapon table. Shared read-only by the slot and the
/// hero; an image the weapon does not use stays null.
struct Weapon {
  std::string weaponName = "New Weapon";
  /// The weapon as the hero holds it.
  std::shared_ptr<const engine::Sprite> sprite;
  /// The weapon's picture in the equipment tab.
  std::shared_ptr<const engine::Sprite> iconSprite;
  std::shared_ptr<const engine::Sprite> chargedSprite;
  std::shared_ptr<const engine::Sprite> chargedRedSprite;
  std::shared_ptr<const engine::Sprite> chargedGreenSprite;
  std::shared_ptr<const engine::Sprite> chargedBlueSprite;
  std::shared_ptr<const engine::Sprite> projectileSprite;
  std::shared_ptr<const engine::Sprite> chargedProjectileSprite;
  /// Name of the template the hero copies for each shot; empty for weapons that shoot none of their own.
  std::string projectileObject;
  WeaponType weaponType = WeaponType::Sword;
  int32_t weaponLevel = 1;
  float weaponDamage = 0;
  /// Experience needed to leave this level; 0 at the last level, which cannot be left.
  int32_t levelUpEXP = 0;
};
