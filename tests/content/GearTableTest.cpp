/*
 * Loads the shipped weapon and armor tables with the shipped gear art and checks that values rise
 * and pictures change from level to level. It then spoils copies of the JSON and expects the
 * loader's message to name the faulty entry. The last test builds the weapon and armor slots from
 * the same tables and checks what a hero starts with. All tests share one RenderSystem holding the
 * gear sprites; it is filled on the first call to GearArt and handed out as const, so the tests
 * can run in any order.
 */
#include "app/content/GearTableLoader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/WeaponSlot.hpp"

using nlohmann::json;

namespace {

const std::filesystem::path kAssets = SEALKEEP_SOURCE_ASSETS;

// An unreadable file gives an empty string here rather than an error; json::parse then throws on
// the empty text, so the calling test still fails.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The shipped gear art, registered once for the whole suite.
const engine::RenderSystem& GearArt() {
  // The lambda runs once, on the first call, because building the art folder again for each test
  // would only repeat the work. The object lives until the process ends, so the returned reference
  // stays valid everywhere.
  static engine::RenderSystem* render = [] {
    auto* r = new engine::RenderSystem;
    engine::ShapeArt::BuildFolder(*r, kAssets / "art/gear");
    return r;
  }();
  return *render;
}

/// The half-to-even rounding the status uses for attribute damage.
float StatusRound(float value) { return std::nearbyint(value); }

// Reads only the sprite's own rectangle, row by row, because several sprites may lie on one
// texture. A sprite at (16, 0) of size 8 by 8 gives the 64 texels of columns 16 to 23 and rows 0
// to 7. Sprites of different area give vectors of different length, which also compare as unequal.
std::vector<uint32_t> TexelsOf(const engine::Sprite& sprite) {
  std::vector<uint32_t> texels;
  const int left = int(sprite.rect.x), top = int(sprite.rect.y);
  for (int y = 0; y < int(sprite.rect.height); ++y) {
    for (int x = 0; x < int(sprite.rect.width); ++x) texels.push_back(sprite.texture->At(left + x, top + y));
  }
  return texels;
}

// Compares neighbours only, so levels 1 and 3 may look alike as long as level 2 differs from both.
// The picture function must return a sprite, since its result is dereferenced. Callers spell out
// Record because a lambda cannot be matched to the std::function parameter by deduction.
template <typename Record>
void ExpectEachLevelLooksDifferent(const std::vector<Record>& records,
                                   std::function<const engine::Sprite*(const Record&)> picture, const char* what) {
  for (size_t i = 1; i < records.size(); ++i) {
    // Index i holds level i + 1, so the message names the later level of the pair.
    EXPECT_NE(TexelsOf(*picture(records[i - 1])), TexelsOf(*picture(records[i]))) << what << " level " << i + 1;
  }
}

}  // namespace

TEST(GearTable, ShippedTablesLoadWithRisingNumbersAndDistinctPictures) {
  // The sprite names in the tables are looked up in the render system passed in, so the art has to
  // be registered before the tables are loaded.
  const WeaponTables weapons = GearTableLoader::LoadWeapons(kAssets, GearArt());
  const ArmorTables armors = GearTableLoader::LoadArmors(kAssets, GearArt());

  for (const auto* table : {&weapons.swordArr, &weapons.bowArr, &weapons.staffArr}) {
    // ASSERT rather than EXPECT: the checks below index fixed entries up to 10, which a shorter
    // table would not have.
    ASSERT_EQ(table->size(), 11u);
    for (size_t i = 1; i < table->size(); ++i) {
      EXPECT_GT((*table)[i].weaponDamage, (*table)[i - 1].weaponDamage) << (*table)[i].weaponName;
    }
    ExpectEachLevelLooksDifferent<Weapon>(*table, [](const Weapon& w) { return w.sprite.get(); }, "held weapon");
    ExpectEachLevelLooksDifferent<Weapon>(*table, [](const Weapon& w) { return w.iconSprite.get(); }, "weapon icon");
  }
  for (const auto* table : {&armors.plateArr, &armors.leatherArr, &armors.clothArr}) {
    ASSERT_EQ(table->size(), 11u);
    for (size_t i = 1; i < table->size(); ++i) {
      EXPECT_GT((*table)[i].defense, (*table)[i - 1].defense) << (*table)[i].armorName;
      // Both numbers must rise strictly; two levels with an equal bonus fail even when the defense
      // differs.
      EXPECT_GT((*table)[i].bonus, (*table)[i - 1].bonus) << (*table)[i].armorName;
    }
    ExpectEachLevelLooksDifferent<Armor>(*table, [](const Armor& a) { return a.sprite.get(); }, "armor icon");
  }

  // What the hero's attacks and skills draw with each weapon.
  const Weapon& sword = weapons.swordArr[4];
  // Index 4 is level 5, taken as a sample from the middle of each table.
  EXPECT_EQ(sword.weaponType, WeaponType::Sword);
  EXPECT_NE(sword.chargedSprite, nullptr);
  const Weapon& bow = weapons.bowArr[4];
  EXPECT_NE(bow.projectileSprite, nullptr);
  EXPECT_NE(bow.chargedProjectileSprite, nullptr);
  const Weapon& staff = weapons.staffArr[4];
  EXPECT_EQ(staff.weaponType, WeaponType::Staff);
  EXPECT_NE(staff.chargedRedSprite, nullptr);
  EXPECT_NE(staff.chargedGreenSprite, nullptr);
  EXPECT_NE(staff.chargedBlueSprite, nullptr);
  EXPECT_NE(staff.projectileSprite, nullptr);
  EXPECT_FALSE(staff.projectileObject.empty());
  // Index 10 is the last level. There is nothing to level up to, and the loader insists on 0 here
  // and on a positive value for the levels before it.
  EXPECT_EQ(weapons.staffArr[10].levelUpEXP, 0);
}

TEST(GearTable, BrokenTablesAreRefusedNamingTheEntry) {
  // One way to spoil a document. The flag picks the weapon or the armor table, and the message is
  // the part of the error text that must appear.
  struct Case {
    bool weapons;
    std::function<void(json&)> spoil;
    const char* message;
  };
  // The lambdas index from 0 while the messages count entries from 1: changing d["Bow"][2] is
  // reported as "Bow entry 3", whose level should be 3.
  const Case cases[] = {
      {true, [](json& d) { d["Sword"].erase(10); }, R"(weapons.json: "Sword" has 10 levels, expected 11)"},
      {true, [](json& d) { d.erase("Staff"); }, R"(weapons.json: the item "Staff" is missing)"},
      {true, [](json& d) { d["Bow"][2]["weaponLevel"] = 4; }, "weapons.json: Bow entry 3: level 4 out of order, expected 3"},
      {true, [](json& d) { d["Staff"][4]["weaponDamage"] = 0; }, "weapons.json: Staff entry 5: weaponDamage must be positive"},
      {true, [](json& d) { d["Sword"][1]["levelUpEXP"] = 0; }, "weapons.json: Sword entry 2: levelUpEXP must be positive"},
      {true, [](json& d) { d["Sword"][10]["levelUpEXP"] = 5; },
       "weapons.json: Sword entry 11: levelUpEXP of the last level must be 0"},
      {true, [](json& d) { d["Bow"][0]["projectileSprite"] = "gear_arrow_99"; },
       R"(weapons.json: Bow entry 1: projectileSprite "gear_arrow_99" is not a registered sprite)"},
      {true, [](json& d) { d["Sword"][3].erase("chargedSprite"); }, "weapons.json: Sword entry 4: chargedSprite is missing"},
      {true, [](json& d) { d["Staff"][6].erase("projectileObject"); },
       "weapons.json: Staff entry 7: projectileObject is missing"},
      {true, [](json& d) { d["Staff"][0]["weaponDamge"] = 3; }, R"(weapons.json: Staff entry 1: unknown field "weaponDamge")"},
      {false, [](json& d) { d["Plate"][5]["defense"] = -1; }, "armors.json: Plate entry 6: defense must be positive"},
      {false, [](json& d) { d["Leather"][1]["bonus"] = -1; }, "armors.json: Leather entry 2: bonus must not be negative"},
      {false, [](json& d) { d["Leather"][3]["bonus"] = 2.5; }, "armors.json: Leather entry 4: bonus must be a whole number"},
      {false, [](json& d) { d["Cloth"][8]["sprite"] = "gear_cloth_icon_x"; },
       R"(armors.json: Cloth entry 9: sprite "gear_cloth_icon_x" is not a registered sprite)"},
      {false, [](json& d) { d["Cloth"].push_back(d["Cloth"][10]); }, R"(armors.json: "Cloth" has 12 levels, expected 11)"},
  };
  const json shippedWeapons = json::parse(ReadText(kAssets / GearTableLoader::WEAPON_FILE));
  const json shippedArmors = json::parse(ReadText(kAssets / GearTableLoader::ARMOR_FILE));
  for (const Case& c : cases) {
    // Each case spoils a fresh copy, so one case's damage never reaches the next.
    json document = c.weapons ? shippedWeapons : shippedArmors;
    c.spoil(document);
    // Stays in place when the loader throws nothing; the search below then fails and prints it as
    // what was got.
    std::string error = "(no error)";
    try {
      if (c.weapons) {
        // The path only labels the messages, as the text itself is passed in. The expected strings
        // start at the bare file name, so the search finds them after the directory part.
        GearTableLoader::ParseWeapons(document.dump(), "assets/data/weapons.json", GearArt());
      } else {
        GearTableLoader::ParseArmors(document.dump(), "assets/data/armors.json", GearArt());
      }
    } catch (const GearTableLoader::Error& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.message), std::string::npos) << "expected: " << c.message << "\n     got: " << error;
  }
}

TEST(GearTable, SlotsStartWithSwordAndPlateAtLevelOne) {
  WeaponTables weapons = GearTableLoader::LoadWeapons(kAssets, GearArt());
  ArmorTables armors = GearTableLoader::LoadArmors(kAssets, GearArt());
  const WeaponSlot weaponSlot(weapons.swordArr, weapons.bowArr, weapons.staffArr);
  const ArmorSlot armorSlot(armors.plateArr, armors.leatherArr, armors.clothArr);

  EXPECT_EQ(weaponSlot.equippedWeaponType, WeaponType::Sword);
  EXPECT_EQ(weaponSlot.equippedWeaponColorType, ColorType::Red);
  EXPECT_EQ(weaponSlot.swordArr.size(), 11u);
  for (const Weapon* data : {&weaponSlot.currentSwordData, &weaponSlot.currentBowData, &weaponSlot.currentStaffData}) {
    EXPECT_EQ(data->weaponLevel, 1);
  }
  // Compares the pointers, so the slot must hold the registered sprite itself and not one that
  // merely looks the same.
  EXPECT_EQ(weaponSlot.currentSwordData.sprite, GearArt().FindSprite("gear_sword_1"));
  EXPECT_EQ(weaponSlot.currentBowData.projectileSprite, weapons.bowArr[0].projectileSprite);
  EXPECT_EQ(weaponSlot.currentStaffData.projectileObject, weapons.staffArr[0].projectileObject);
  EXPECT_EQ(weaponSlot.currentSwordDamage, weapons.swordArr[0].weaponDamage);
  EXPECT_EQ(weaponSlot.currentBowDamage, weapons.bowArr[0].weaponDamage);
  EXPECT_EQ(weaponSlot.currentStaffDamage, weapons.staffArr[0].weaponDamage);
  EXPECT_EQ(weaponSlot.equippedWeaponDamage, weaponSlot.currentSwordDamage);
  // Compares addresses: the slot hands out its own current record, not an entry of the table.
  EXPECT_EQ(weaponSlot.CurrentData(WeaponType::Bow), &weaponSlot.currentBowData);

  EXPECT_EQ(armorSlot.equippedArmorType, ArmorType::Plate);
  EXPECT_EQ(armorSlot.equippedArmorColorType, ColorType::Red);
  EXPECT_EQ(armorSlot.currentPlateLevel, 1);
  EXPECT_EQ(armorSlot.currentPlateDefence, armors.plateArr[0].defense);
  EXPECT_EQ(armorSlot.currentLeatherDefence, armors.leatherArr[0].defense);
  EXPECT_EQ(armorSlot.currentClothDefence, armors.clothArr[0].defense);
  EXPECT_EQ(armorSlot.currentClothBonus, armors.clothArr[0].bonus);
  EXPECT_EQ(armorSlot.equippedArmorDefence, armorSlot.currentPlateDefence);

  // A fresh hero (every attribute 10) in level-1 gear hits for 3 with each weapon, its armor's
  // bonus included.
  const float attribute = 10 + armorSlot.currentPlateBonus;
  // The attribute part alone is 0.3 * 10 = 3 without a bonus. Since halves round to even, 2.5
  // gives 2 and 3.5 gives 4, so bonus and weapon damage together may add less than 0.5. Raising a
  // level-1 value in the tables can break this.
  EXPECT_EQ(StatusRound(0.3f * attribute + weaponSlot.currentSwordDamage), 3);
  EXPECT_EQ(StatusRound(0.3f * (10 + armorSlot.currentLeatherBonus) + weaponSlot.currentBowDamage), 3);
  EXPECT_EQ(StatusRound(0.3f * (10 + armorSlot.currentClothBonus) + weaponSlot.currentStaffDamage), 3);
}
