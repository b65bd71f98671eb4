/*
 * Builds a scene in which the hero's status, six items, orb stacks and their screens are real
 * components joined by pointers, so that a click in a test runs through the same calls as in play.
 * SetUp creates the item slots and the status first, then the screens, then the links back to the
 * screens, and the save manager last. A test normally calls FirstStart before it checks anything,
 * so that the first frame has run. Results are read from component fields, text and image members,
 * and the captured log, where Plays counts the sounds that were asked for.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat/PlayerCharacter.hpp"
#include "core/Enums.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/EquipmentTabController.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/StatusTabController.hpp"
#include "progression/WeaponSlot.hpp"
#include "progression/WeaponSwapController.hpp"

namespace gear_test {

// The sprite carries nothing but its name, which is what the tests compare to see which picture an
// image shows.
inline std::shared_ptr<const engine::Sprite> NamedSprite(const std::string& name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  return sprite;
}

/// Eleven levels per item: damage or defence 10 per level, the bonus 2 per level above the first,
/// 10 points to leave each level below the last.
inline std::vector<Weapon> Weapons(WeaponType type, const std::string& name) {
  std::vector<Weapon> records;
  for (int level = 1; level <= 11; ++level) {
    Weapon w;
    w.weaponType = type;
    w.weaponLevel = level;
    w.weaponDamage = 10.0f * static_cast<float>(level);
    // The last level needs 0 points because no level follows it: levels 1 to 10 get 10, level 11
    // gets 0.
    w.levelUpEXP = level < 11 ? 10 : 0;
    w.sprite = NamedSprite(name + "_" + std::to_string(level));
    // The icon name has to match the names BuildSwapBar puts in its sprite arrays, since tests
    // expect "sword_icon_2" on both the equipment tab and the bar.
    w.iconSprite = NamedSprite(name + "_icon_" + std::to_string(level));
    records.push_back(w);
  }
  return records;
}

// Armor records follow the same level scheme as the weapons. The bonus starts at 0, so level 1
// adds no points, level 3 adds 2 x 2 = 4 and level 6 adds 2 x 5 = 10; the tests on attribute
// bonuses count on these values.
inline std::vector<Armor> Armors(ArmorType type, const std::string& name) {
  std::vector<Armor> records;
  for (int level = 1; level <= 11; ++level) {
    Armor a;
    a.armorType = type;
    a.armorLevel = level;
    a.defense = 10.0f * static_cast<float>(level);
    a.bonus = 2 * (level - 1);
    a.levelUpEXP = level < 11 ? 10 : 0;
    a.sprite = NamedSprite(name + "_icon_" + std::to_string(level));
    records.push_back(a);
  }
  return records;
}

/// The hero with its status, the six items, the three orb stacks, the equipment tab, the stat tab,
/// the quick-equip bar and a sound manager without clips, whose warnings name what it was asked to
/// play. The save manager's load at creation gives a first start.
struct GearFixture : ::testing::Test {
  // The pointers below refer to components on objects in this engine's scene; the fixture never
  // deletes them, and they must not be used once the engine is gone.
  engine::Engine engine;
  PlayerStatusManager* status = nullptr;
  PlayerCharacter* hero = nullptr;
  WeaponSlot* weapons = nullptr;
  ArmorSlot* armors = nullptr;
  // Index 0 is red, 1 green and 2 blue, the order of `kinds` in SetUp and of the three accessors
  // at the end.
  InventorySlot* orbs[3] = {};
  EquipmentTabController* tab = nullptr;
  StatusTabController* stats = nullptr;
  WeaponSwapController* swap = nullptr;

  void SetUp() override {
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    // This step has to come before the first Object call, which dereferences the active scene.
    engine.Step();
    // The scope lasts until SetUp returns, so each object below is created and linked inside it.
    engine::Engine::BuildScope build(engine);
    Object("SoundManager").AddComponent<SoundManager>();
    status = &Object("PlayerStatusManager").AddComponent<PlayerStatusManager>();
    engine::GameObject& weaponObject = Object("WeaponSlot");
    weaponObject.tag = "WeaponSlot";
    // The three lists are passed in the order sword, bow, staff; swapping two would give a weapon
    // the other's sprites while its damage numbers still looked right.
    weapons = &weaponObject.AddComponent<WeaponSlot>(Weapons(WeaponType::Sword, "sword"),
                                                     Weapons(WeaponType::Bow, "bow"), Weapons(WeaponType::Staff, "staff"));
    engine::GameObject& armorObject = Object("ArmorSlot");
    armorObject.tag = "ArmorSlot";
    armors = &armorObject.AddComponent<ArmorSlot>(Armors(ArmorType::Plate, "plate"), Armors(ArmorType::Leather, "leather"),
                                                  Armors(ArmorType::Cloth, "cloth"));
    status->weaponSlot = weapons;
    status->armorSlot = armors;
    hero = &Object("Player").AddComponent<PlayerCharacter>();
    status->playerCharacter = hero;

    engine::GameObject& bag = Object("Inventory");
    // The inventory manager is handed no pointers to the stacks. They hang below this tagged
    // object and exist before the manager is created.
    bag.tag = "InventoryUI";
    const ItemIndex kinds[] = {ItemIndex::RedOrb, ItemIndex::GreenOrb, ItemIndex::BlueOrb};
    for (int i = 0; i < 3; ++i) {
      orbs[i] = &Object("Orbs", &bag).AddComponent<InventorySlot>();
      orbs[i]->slotIndex = static_cast<int32_t>(kinds[i]);
    }
    Object("InventoryManager").AddComponent<InventoryManager>();

    BuildEquipmentTab();
    BuildStatusTab();
    BuildSwapBar();
    // These links can be made only after the three builders have run, because `tab`, `swap` and
    // `stats` are null until then.
    weapons->equipmentTabController = armors->equipmentTabController = tab;
    weapons->weaponSwapController = armors->weaponSwapController = swap;
    status->statusTabController = stats;
    // Its load needs the status, the items and the screens in place, so it is created after the
    // links are made.
    Object("SaveLoadManager").AddComponent<SaveLoadManager>();
  }

  engine::GameObject& Object(const char* name, engine::GameObject* parent = nullptr) {
    return engine.scenes.ActiveScene()->CreateObject(name, parent);
  }
  engine::Text* NewText(const char* name) { return &Object(name).AddComponent<engine::Text>(); }
  engine::Image* NewImage(const char* name) { return &Object(name).AddComponent<engine::Image>(); }

  void BuildEquipmentTab() {
    tab = &Object("EquipmentTab").AddComponent<EquipmentTabController>();
    tab->StrWeaponImage = NewImage("StrWeaponImage");
    tab->StrArmorImage = NewImage("StrArmorImage");
    tab->DexWeaponImage = NewImage("DexWeaponImage");
    tab->DexArmorImage = NewImage("DexArmorImage");
    tab->IntWeaponImage = NewImage("IntWeaponImage");
    tab->IntArmorImage = NewImage("IntArmorImage");
    // The array holds the addresses of the tab's members, so the loop below can assign each one. A
    // text left out of the list is not created here, so a new text member of the tab has to be
    // added to it.
    engine::Text** texts[] = {&tab->StrWeaponExp, &tab->StrWeaponLevel, &tab->StrWeaponDamage, &tab->StrWeaponUpCost,
                              &tab->StrArmorExp, &tab->StrArmorLevel, &tab->StrArmorDefense, &tab->StrArmorBonus,
                              &tab->StrArmorUpCost, &tab->DexWeaponExp, &tab->DexWeaponLevel, &tab->DexWeaponDamage,
                              &tab->DexWeaponUpCost, &tab->DexArmorExp, &tab->DexArmorLevel, &tab->DexArmorDefense,
                              &tab->DexArmorBonus, &tab->DexArmorUpCost, &tab->IntWeaponExp, &tab->IntWeaponLevel,
                              &tab->IntWeaponDamage, &tab->IntWeaponUpCost, &tab->IntArmorExp, &tab->IntArmorLevel,
                              &tab->IntArmorDefense, &tab->IntArmorBonus, &tab->IntArmorUpCost};
    // All these objects share one name, so tests reach a text through the tab's member and not by
    // looking up the object.
    for (engine::Text** text : texts) *text = NewText("EquipmentText");
  }

  void BuildStatusTab() {
    stats = &Object("StatusTab").AddComponent<StatusTabController>();
    engine::Text** texts[] = {&stats->Str, &stats->Life, &stats->StrDmg, &stats->strUpCost, &stats->Dex, &stats->Crt,
                              &stats->DexDmg, &stats->dexUpCost, &stats->Int, &stats->Mana, &stats->IntDmg,
                              &stats->intUpCost};
    for (engine::Text** text : texts) *text = NewText("StatusText");
  }

  void BuildSwapBar() {
    swap = &Object("WeaponSwap").AddComponent<WeaponSwapController>();
    engine::Image** images[] = {&swap->strArmorBtnImg, &swap->dexArmorBtnImg, &swap->intArmorBtnImg,
                                &swap->strWeaponBtnImg, &swap->dexWeaponBtnImg, &swap->intWeaponBtnImg,
                                &swap->strWeaponIconImg, &swap->dexWeaponIconImg, &swap->intWeaponIconImg};
    for (engine::Image** image : images) *image = NewImage("SwapImage");
    engine::Text** texts[] = {&swap->strArmorLvText, &swap->dexArmorLvText, &swap->intArmorLvText,
                              &swap->strWeaponLvText, &swap->dexWeaponLvText, &swap->intWeaponLvText};
    for (engine::Text** text : texts) *text = NewText("SwapText");
    // Level n sits at index n - 1, so the icon for level 2 is element 1. The arrays need as many
    // entries as the item lists have levels.
    for (int level = 1; level <= 11; ++level) {
      swap->strWeaponSpriteArr.push_back(NamedSprite("sword_icon_" + std::to_string(level)));
      swap->dexWeaponSpriteArr.push_back(NamedSprite("bow_icon_" + std::to_string(level)));
      swap->intWeaponSpriteArr.push_back(NamedSprite("staff_icon_" + std::to_string(level)));
    }
  }

  /// The scene's first frame, after the load.
  void FirstStart() { engine.Step(); }

  // Red orbs pay for strength and its items, green for dexterity and blue for intelligence.
  InventorySlot& RedOrbs() { return *orbs[0]; }
  InventorySlot& GreenOrbs() { return *orbs[1]; }
  InventorySlot& BlueOrbs() { return *orbs[2]; }
};

/// How often the sound manager was asked for `clip` since the capture began.
inline int Plays(const engine::LogCapture& log, std::string_view clip) {
  // A request counts when its message begins with the clip name and also reports the clip as not
  // contained. `rfind` with position 0 tests the start only, so a clip name further inside a
  // message is not counted.
  const auto& entries = log.Entries();
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [clip](const engine::LogCapture::Entry& e) {
    return e.message.rfind(clip, 0) == 0 && e.message.find("is not Contained") != std::string::npos;
  }));
}

// The tests expect the click once for an accepted press, however many points it buys, the refusal
// when a press buys nothing, and the level-up sound once for each level gained.
inline constexpr const char* kClick = "DM-CGS-01 (Click)";
inline constexpr const char* kCant = "Click_Electronic_02 (Can't)";
inline constexpr const char* kLevelUp = "Click 3";

}  // namespace gear_test
