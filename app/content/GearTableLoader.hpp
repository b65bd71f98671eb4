#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "progression/Armor.hpp"
#include "progression/Weapon.hpp"

namespace engine {
class RenderSystem;
}

/// The authored weapon records, one per level 1 to 11 in level order, per weapon.
struct WeaponTables {
  std::vector<Weapon> swordArr;
  std::vector<Weapon> bowArr;
  std::vector<Weapon> staffArr;
};

/// The authored armor records, one per level 1 to 11 in level order, per armor.
struct ArmorTables {
  std::vector<Armor> plateArr;
  std::vector<Armor> leatherArr;
  std::vector<Armor> clothArr;
};

/// Reads the weapon and armor tables (assets/data/weapons.json and armors.json) and resolves their
/// picture names among the sprites already registered, so the art must be loaded first.
///
///   weapons.json: {"Sword": [record x 11], "Bow": [...], "Staff": [...]}, each record
///     {"weaponName", "weaponLevel", "weaponDamage", "levelUpEXP", "sprite", "iconSprite",
///      "chargedSprite", "chargedRedSprite", "chargedGreenSprite", "chargedBlueSprite",
///      "projectileSprite", "chargedProjectileSprite", "projectileObject"}
///   armors.json: {"Plate": [...], "Leather": [...], "Cloth": [...]}, each record
///     {"armorName", "armorLevel", "defense", "bonus", "levelUpEXP", "sprite"}
///
/// Levels run 1 to 11 in order; damage and defence are positive, bonuses not negative; levelUpEXP
/// is positive below the last level and 0 at it. Each weapon names the pictures the hero draws
/// with it: every weapon its sprite and icon, the sword its charged sprite, the bow its arrow and
/// charged arrow, the staff its bolt, the three charged colours and the bolt template.
class GearTableLoader {
 public:
  /// A table that cannot be used; the message names the file and the entry.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static constexpr const char* WEAPON_FILE = "data/weapons.json";
  static constexpr const char* ARMOR_FILE = "data/armors.json";

  static WeaponTables LoadWeapons(const std::filesystem::path& assetsFolder, const engine::RenderSystem& render);
  static ArmorTables LoadArmors(const std::filesystem::path& assetsFolder, const engine::RenderSystem& render);

  /// Parses and checks a weapon table; `fileName` names it in errors.
  static WeaponTables ParseWeapons(std::string_view text, const std::string& fileName,
                                   const engine::RenderSystem& render);
  static ArmorTables ParseArmors(std::string_view text, const std::string& fileName,
                                 const engine::RenderSystem& render);
};
