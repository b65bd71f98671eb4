/*
 * Sends quick-equip presses to the two slot components and paints the bar from the levels they
 * hold. Awake finds the slots by tag; when one is not found, the presses and label refreshes that
 * depend on it do nothing. ButtonClick itself repaints nothing: the gray mark moves when an
 * InitAndChange method is called with the equipped type.
 */
#include "progression/WeaponSwapController.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/WeaponSlot.hpp"

namespace {

std::string LevelText(int32_t level) { return "LV " + std::to_string(level); }

void ShowLevel(engine::Text* text, int32_t level) {
  if (text != nullptr) text->text = LevelText(level);
}

// Level 1 takes sprites[0] and level 11 takes sprites[10]. A level below 1 or past the end of the
// list leaves the previous icon in place. The test for level < 1 comes before the cast, since a
// negative level would turn into a huge index.
void ShowIcon(engine::Image* icon, const std::vector<std::shared_ptr<const engine::Sprite>>& sprites, int32_t level) {
  if (icon == nullptr || level < 1 || static_cast<size_t>(level) > sprites.size()) return;
  icon->sprite = sprites[static_cast<size_t>(level - 1)];
}

void Tint(engine::Image* image, engine::Color color) {
  if (image != nullptr) image->color = color;
}

}  // namespace

// Both colours get their values here, so tinting has to wait until Awake has run.
void WeaponSwapController::Awake() {
  if (engine::GameObject* object = GetEngine().FindWithTag("WeaponSlot")) weaponSlot = object->GetComponent<WeaponSlot>();
  if (engine::GameObject* object = GetEngine().FindWithTag("ArmorSlot")) armorSlot = object->GetComponent<ArmorSlot>();
  colorWhite = engine::Color::FromBytes(255, 255, 255, 255);
  colorGray = engine::Color::FromBytes(200, 200, 200, 255);
}

void WeaponSwapController::ButtonClick(int buttonIdx) {
  switch (buttonIdx) {
    case 0: if (armorSlot != nullptr) armorSlot->EquipArmor(ArmorType::Plate); break;
    case 1: if (armorSlot != nullptr) armorSlot->EquipArmor(ArmorType::Leather); break;
    case 2: if (armorSlot != nullptr) armorSlot->EquipArmor(ArmorType::Cloth); break;
    case 3: if (weaponSlot != nullptr) weaponSlot->EquipWeapon(WeaponType::Sword); break;
    case 4: if (weaponSlot != nullptr) weaponSlot->EquipWeapon(WeaponType::Bow); break;
    case 5: if (weaponSlot != nullptr) weaponSlot->EquipWeapon(WeaponType::Staff); break;
    default: engine::Log::Error("Invalid buttonIdx"); break;
  }
}

// Reads the levels straight from the slot, so it has to run after they change.
void WeaponSwapController::ChangeWeaponLvTextAndIconImg() {
  if (weaponSlot == nullptr) return;
  ShowLevel(strWeaponLvText, weaponSlot->currentSwordLevel);
  ShowLevel(dexWeaponLvText, weaponSlot->currentBowLevel);
  ShowLevel(intWeaponLvText, weaponSlot->currentStaffLevel);
  ShowIcon(strWeaponIconImg, strWeaponSpriteArr, weaponSlot->currentSwordLevel);
  ShowIcon(dexWeaponIconImg, dexWeaponSpriteArr, weaponSlot->currentBowLevel);
  ShowIcon(intWeaponIconImg, intWeaponSpriteArr, weaponSlot->currentStaffLevel);
}

void WeaponSwapController::ChangeArmorLvText() {
  if (armorSlot == nullptr) return;
  ShowLevel(strArmorLvText, armorSlot->currentPlateLevel);
  ShowLevel(dexArmorLvText, armorSlot->currentLeatherLevel);
  ShowLevel(intArmorLvText, armorSlot->currentClothLevel);
}

void WeaponSwapController::InitAndChangeWeaponUI(WeaponType equippedWeaponType) {
  ChangeWeaponLvTextAndIconImg();
  const int held = ToInt(equippedWeaponType);
  // A type outside the three still gets fresh labels, but the button tints stay as they were.
  if (held < 0 || held > 2) return;
  engine::Image* buttons[] = {strWeaponBtnImg, dexWeaponBtnImg, intWeaponBtnImg};
  // The array order has to match the numeric values of WeaponType. With held at 1, the dex button
  // turns gray and the str and int buttons white.
  for (int i = 0; i < 3; ++i) Tint(buttons[i], i == held ? colorGray : colorWhite);
}

void WeaponSwapController::InitAndChangeArmorUI(ArmorType equippedArmorType) {
  ChangeArmorLvText();
  const int worn = ToInt(equippedArmorType);
  if (worn < 0 || worn > 2) return;
  engine::Image* buttons[] = {strArmorBtnImg, dexArmorBtnImg, intArmorBtnImg};
  for (int i = 0; i < 3; ++i) Tint(buttons[i], i == worn ? colorGray : colorWhite);
}
