#pragma once
#include <memory>
#include <vector>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine
class ArmorSlot;
class WeaponSlot;

/// The quick-equip bar: a button per armor and per weapon with its level, the worn and held ones
/// grayed.
class WeaponSwapController : public engine::Component {
 public:
  engine::Image* strArmorBtnImg = nullptr;
  engine::Image* dexArmorBtnImg = nullptr;
  engine::Image* intArmorBtnImg = nullptr;
  engine::Text* strArmorLvText = nullptr;
  engine::Text* dexArmorLvText = nullptr;
  engine::Text* intArmorLvText = nullptr;
  engine::Image* strWeaponBtnImg = nullptr;
  engine::Image* dexWeaponBtnImg = nullptr;
  engine::Image* intWeaponBtnImg = nullptr;
  engine::Text* strWeaponLvText = nullptr;
  engine::Text* dexWeaponLvText = nullptr;
  engine::Text* intWeaponLvText = nullptr;
  engine::Image* strWeaponIconImg = nullptr;
  engine::Image* dexWeaponIconImg = nullptr;
  engine::Image* intWeaponIconImg = nullptr;
  /// Icons by level: index level - 1.
  std::vector<std::shared_ptr<const engine::Sprite>> strWeaponSpriteArr;
  std::vector<std::shared_ptr<const engine::Sprite>> dexWeaponSpriteArr;
  std::vector<std::shared_ptr<const engine::Sprite>> intWeaponSpriteArr;
  engine::Color colorWhite;
  engine::Color colorGray;

  /// Finds the slots on the objects tagged "WeaponSlot" and "ArmorSlot" and sets the two colours.
  void Awake() override;

  /// 0 to 2 put on plate, leather, cloth; 3 to 5 take sword, bow, staff. Others log an error.
  void ButtonClick(int buttonIdx);
  /// The weapon labels and icons, then the held weapon's button gray and the others white.
  void InitAndChangeWeaponUI(WeaponType equippedWeaponType);
  /// The armor labels, then the worn armor's button gray and the others white.
  void InitAndChangeArmorUI(ArmorType equippedArmorType);
  /// "LV n" and the level's icon for each weapon.
  void ChangeWeaponLvTextAndIconImg();
  /// "LV n" for each armor.
  void ChangeArmorLvText();

 private:
  WeaponSlot* weaponSlot = nullptr;
  ArmorSlot* armorSlot = nullptr;
};
