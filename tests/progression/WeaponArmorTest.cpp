/*
 * Exercises weapon and armor upgrades, equipping, and what both do to the hero's damage, critical
 * chance and defense. The tests press numbered buttons on the equipment tab or the swap panel,
 * then compare levels, experience, orbs left, sounds in the log and shown texts. Where a test
 * writes levels straight into the managers and then presses a button, LoadComplete comes in
 * between, so that the data derived from a level matches it.
 */
#include <gtest/gtest.h>

#include "tests/progression/GearFixture.hpp"

namespace {

using namespace gear_test;

TEST_F(GearFixture, FirstStartShowsEveryItemAtLevelOneWithTheSwordAndPlateOn) {
  FirstStart();
  EXPECT_EQ(tab->StrWeaponLevel->text, "1");
  EXPECT_EQ(tab->StrWeaponDamage->text, "10");
  EXPECT_EQ(tab->DexArmorDefense->text, "10");
  EXPECT_EQ(tab->IntArmorBonus->text, "0");
  EXPECT_EQ(tab->StrWeaponExp->text, "0/10");
  EXPECT_EQ(tab->StrWeaponUpCost->text, "1");
  EXPECT_EQ(tab->DexWeaponImage->sprite->name, "bow_icon_1");
  EXPECT_EQ(tab->IntArmorImage->sprite->name, "cloth_icon_1");
  EXPECT_EQ(swap->strWeaponLvText->text, "LV 1");
  EXPECT_EQ(swap->intArmorLvText->text, "LV 1");
  // Gray marks the item being worn and white one that can be put on.
  EXPECT_EQ(swap->strWeaponBtnImg->color, swap->colorGray);
  EXPECT_EQ(swap->dexWeaponBtnImg->color, swap->colorWhite);
  EXPECT_EQ(swap->strArmorBtnImg->color, swap->colorGray);
  EXPECT_FLOAT_EQ(status->StrDmg, 13);  // 0.3 x 10 + the sword's 10
  EXPECT_FLOAT_EQ(armors->equippedArmorDefence, 10);
}

TEST_F(GearFixture, TenPointsFillTheExperienceAndTheEleventhLevelsUp) {
  FirstStart();
  RedOrbs().totalStacks = 20;
  engine::LogCapture log;
  // Ten points only fill the bar. The level rises with one more paid point, which empties the bar,
  // so a level costs eleven points and 20 orbs end at 9.
  for (int i = 0; i < 10; ++i) tab->ButtonClick(1);
  EXPECT_EQ(tab->StrWeaponExp->text, "10/10");
  EXPECT_EQ(weapons->currentSwordLevel, 1);
  EXPECT_EQ(Plays(log, kLevelUp), 0);

  tab->ButtonClick(1);
  EXPECT_EQ(weapons->currentSwordLevel, 2);
  EXPECT_EQ(tab->StrWeaponExp->text, "0/10");
  EXPECT_EQ(tab->StrWeaponLevel->text, "2");
  EXPECT_EQ(tab->StrWeaponDamage->text, "20");
  EXPECT_EQ(tab->StrWeaponImage->sprite->name, "sword_icon_2");
  EXPECT_EQ(swap->strWeaponLvText->text, "LV 2");
  EXPECT_EQ(swap->strWeaponIconImg->sprite->name, "sword_icon_2");
  EXPECT_FLOAT_EQ(weapons->equippedWeaponDamage, 20);
  EXPECT_FLOAT_EQ(status->StrDmg, 23);
  EXPECT_EQ(RedOrbs().totalStacks, 9);
  EXPECT_EQ(Plays(log, kLevelUp), 1);
  EXPECT_EQ(Plays(log, kClick), 11);
}

TEST_F(GearFixture, ThePriceOfAPointRisesWithTheLevel) {
  FirstStart();
  struct Case {
    int level;
    int price;
  };
  // The price goes up by one after four levels: 1 to 4 cost 1, 5 to 8 cost 2, and 9 and 10 cost 3.
  for (const Case c : {Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{8, 2}, Case{9, 3}, Case{10, 3}}) {
    weapons->currentBowLevel = c.level;
    armors->currentClothLevel = c.level;
    EXPECT_EQ(tab->CalcWeaponCost(WeaponType::Bow), c.price) << "bow at level " << c.level;
    EXPECT_EQ(tab->CalcArmorCost(ArmorType::Cloth), c.price) << "cloth at level " << c.level;
  }
  // A type outside the known ones gets the lowest price and an empty text instead of failing.
  EXPECT_EQ(tab->CalcWeaponCost(static_cast<WeaponType>(7)), 1);
  EXPECT_EQ(tab->GenArmorExpText(static_cast<ArmorType>(7)), "");
}

TEST_F(GearFixture, AHundredRunPaysThePriceOfEachLevelAndStopsWhenTheOrbsRunOut) {
  weapons->currentSwordLevel = 4;
  weapons->currentSwordEXP = 9;
  FirstStart();
  weapons->LoadComplete();
  RedOrbs().totalStacks = 30;
  tab->multiplierNumber = MulNum::Hundred;
  engine::LogCapture log;
  tab->ButtonClick(1);
  // Two points at 1 (the second levels up to 5), eleven at 2 to level 6, and three more at 2.
  EXPECT_EQ(weapons->currentSwordLevel, 6);
  EXPECT_EQ(weapons->currentSwordEXP, 3);
  EXPECT_EQ(RedOrbs().totalStacks, 0);
  EXPECT_EQ(Plays(log, kClick), 1);
  // The level-up sound plays for both levels gained, while the click plays once for the whole run.
  EXPECT_EQ(Plays(log, kLevelUp), 2);
  EXPECT_EQ(Plays(log, kCant), 0);
  EXPECT_EQ(tab->StrWeaponUpCost->text, "2");
  EXPECT_EQ(tab->StrWeaponExp->text, "3/10");
}

TEST_F(GearFixture, TheLastLevelRefusesEveryPointAndShowsMax) {
  FirstStart();
  weapons->currentStaffLevel = 10;
  weapons->LoadComplete();
  weapons->currentStaffEXP = 10;
  BlueOrbs().totalStacks = 50;
  tab->multiplierNumber = MulNum::Ten;
  engine::LogCapture log;
  tab->ButtonClick(9);
  EXPECT_EQ(weapons->currentStaffLevel, 11);
  EXPECT_EQ(BlueOrbs().totalStacks, 47) << "one point at 3 reached the top; the second was refused";
  // Level 11 has no next level, so the price and experience give way to fixed texts.
  EXPECT_EQ(tab->IntWeaponUpCost->text, "MAX");
  EXPECT_EQ(tab->IntWeaponExp->text, "-");
  EXPECT_EQ(Plays(log, kClick), 1);

  log.Clear();
  tab->ButtonClick(9);
  EXPECT_EQ(BlueOrbs().totalStacks, 47);
  EXPECT_EQ(Plays(log, kCant), 1);
  // The refusal holds in the manager as well as in the tab, so a caller that goes round the button
  // cannot pass the top level.
  EXPECT_FALSE(weapons->UpgradeWeapon(WeaponType::Staff, 1));
  EXPECT_FALSE(tab->CanUpgradeWeapon(WeaponType::Staff));
}

TEST_F(GearFixture, ARunWithNoOrbsIsRefusedOnceAndChangesNothing) {
  FirstStart();
  tab->multiplierNumber = MulNum::Hundred;
  engine::LogCapture log;
  tab->ButtonClick(7);
  EXPECT_EQ(armors->currentLeatherEXP, 0);
  EXPECT_EQ(Plays(log, kCant), 1);
  EXPECT_EQ(Plays(log, kClick), 0);
  EXPECT_FALSE(tab->CanUpgradeArmor(ArmorType::Leather));
  // One green orb is enough, as a point costs 1 at level 1.
  GreenOrbs().totalStacks = 1;
  EXPECT_TRUE(tab->CanUpgradeArmor(ArmorType::Leather));
  tab->ButtonClick(12);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid buttonIdx"));
}

TEST_F(GearFixture, EquippingWaitsForTheHeroToStandOrFightAndWeaponsForTheSkillToEnd) {
  FirstStart();
  // Running blocks weapons and armor alike, so the starting sword and plate stay on.
  hero->currentCharacterState = CharacterState::Run;
  tab->ButtonClick(4);
  tab->ButtonClick(6);
  EXPECT_EQ(weapons->equippedWeaponType, WeaponType::Sword);
  EXPECT_EQ(armors->equippedArmorType, ArmorType::Plate);

  hero->currentCharacterState = CharacterState::Attack;
  hero->nowSkillUsing = true;
  swap->ButtonClick(4);
  swap->ButtonClick(1);
  EXPECT_EQ(weapons->equippedWeaponType, WeaponType::Sword) << "no weapon change during a skill";
  EXPECT_EQ(armors->equippedArmorType, ArmorType::Leather) << "the armor changes during a skill";
  EXPECT_EQ(armors->equippedArmorColorType, ColorType::Green);

  hero->nowSkillUsing = false;
  hero->currentCharacterState = CharacterState::Idle;
  swap->ButtonClick(5);
  EXPECT_EQ(weapons->equippedWeaponType, WeaponType::Staff);
  EXPECT_EQ(weapons->equippedWeaponColorType, ColorType::Blue);
  EXPECT_EQ(swap->intWeaponBtnImg->color, swap->colorGray);
  EXPECT_EQ(swap->strWeaponBtnImg->color, swap->colorWhite);
  EXPECT_EQ(hero->currentCharacterState, CharacterState::Attack) << "the hero attacks with the new weapon";

  // The held weapon again: nothing is redrawn and the hero is not called.
  hero->currentCharacterState = CharacterState::Idle;
  // Painted white by hand as a marker: the held staff's button is gray, so a redraw would turn it
  // gray again and show here.
  swap->intWeaponBtnImg->color = swap->colorWhite;
  swap->ButtonClick(5);
  EXPECT_EQ(swap->intWeaponBtnImg->color, swap->colorWhite);
  EXPECT_EQ(hero->currentCharacterState, CharacterState::Idle);
}

TEST_F(GearFixture, LeatherTakesTheArmorBonusFromStrengthToDexterity) {
  armors->currentPlateLevel = 6;    // bonus 10
  armors->currentLeatherLevel = 3;  // bonus 4
  FirstStart();
  armors->LoadComplete();
  // Recomputes the hero's figures after the load has set the armor's bonus; the expectations below
  // depend on both.
  status->InitPlayerStatus();
  EXPECT_FLOAT_EQ(status->StrDmg, 16);  // 0.3 x (10 + 10) + 10
  EXPECT_FLOAT_EQ(status->CurrentCriticalChance, 1.1f);
  swap->ButtonClick(1);
  EXPECT_FLOAT_EQ(status->StrDmg, 13);
  // The critical chance is 1 + 0.01 x dexterity, so leather's bonus of 4 on 10 points gives 1.14.
  // Strength drops back to its bare 10, which brings StrDmg down to 0.3 x 10 + 10 = 13.
  EXPECT_FLOAT_EQ(status->CurrentCriticalChance, 1.14f);
  EXPECT_FLOAT_EQ(status->DexDmg, 14);  // 0.3 x 14 + 10 = 14.2
  EXPECT_FLOAT_EQ(status->maxLife, 220);
  EXPECT_FLOAT_EQ(armors->equippedArmorDefence, 30);
  EXPECT_EQ(stats->Crt->text, "1.14%");
}

TEST_F(GearFixture, ASavedLevelOfZeroLoadsAsOneAndKeepsItsExperience) {
  FirstStart();
  weapons->currentBowLevel = 0;
  weapons->currentBowEXP = 7;
  armors->currentClothLevel = -3;
  // Levels below 1 are raised to 1 on load, and the experience of 7 is left alone. The level's
  // data must follow the corrected level and not the saved one.
  weapons->LoadComplete();
  armors->LoadComplete();
  EXPECT_EQ(weapons->currentBowLevel, 1);
  EXPECT_EQ(weapons->currentBowEXP, 7);
  EXPECT_EQ(armors->currentClothLevel, 1);
  EXPECT_EQ(weapons->currentBowData.weaponLevel, 1);
}

TEST_F(GearFixture, TabNumbersRoundHalvesToEven) {
  FirstStart();
  tab->ChangeEquipmentTabInfo("StrWeaponDamage", 12.5f);
  EXPECT_EQ(tab->StrWeaponDamage->text, "12");
  tab->ChangeEquipmentTabInfo("StrWeaponDamage", 13.5f);
  EXPECT_EQ(tab->StrWeaponDamage->text, "14");
  // Experience is shown as a pair, such as 0/10, so a single number under this key must leave the
  // text as it was.
  tab->ChangeEquipmentTabInfo("StrWeaponExp", 99);
  EXPECT_EQ(tab->StrWeaponExp->text, "0/10") << "the experience is not a key";
}

}  // namespace

// A run's price is what the press then takes: each point priced at the level it is bought at,
// across level-ups, ending at the top level or where the orbs run out.
TEST_F(GearFixture, AnItemRunsPriceIsWhatThePressTakes) {
  struct Case {
    int32_t level, exp;
    MulNum units;
    int orbs;
    long long total;
    int affordable;
  };
  // From level 4 with 9 experience, a hundred cost 2 x 1, then 44 x 2 through level 8, then 22 x 3
  // up to the top at level 11: 2 + 88 + 66 = 156 for 68 points. With 30 orbs, 2 points at 1 and 14
  // at 2 make 16. In the last case 4 orbs pay one point at 2, and the 2 left fall short of the
  // next price of 3.
  for (const Case c : {Case{1, 0, MulNum::Ten, 1000, 10, 10}, Case{4, 9, MulNum::Hundred, 30, 156, 16},
                       Case{10, 10, MulNum::Ten, 50, 3, 1}, Case{4, 9, MulNum::Ten, 0, 18, 0},
                       Case{8, 10, MulNum::Ten, 4, 2 + 27, 1}}) {
    // Run again for each case, then level, experience and orbs are overwritten, so a case does not
    // build on the press before it.
    FirstStart();
    weapons->currentSwordLevel = c.level;
    weapons->LoadComplete();
    weapons->currentSwordEXP = c.exp;
    RedOrbs().totalStacks = c.orbs;
    tab->multiplierNumber = c.units;
    const RunPrice run = tab->PriceOfWeaponRun(WeaponType::Sword, ToInt(c.units), c.orbs);
    const std::string name = "level " + std::to_string(c.level) + ", " + std::to_string(c.orbs) + " orbs";
    EXPECT_EQ(run.total, c.total) << name;
    EXPECT_EQ(run.affordable, c.affordable) << name;
    engine::LogCapture log;
    tab->ButtonClick(1);
    // Compares orbs really spent with the promised sum, which can be less than the orbs held: 2 of
    // 4 in the last case.
    EXPECT_EQ(c.orbs - RedOrbs().totalStacks, run.affordableTotal) << name;
  }
  FirstStart();
  armors->currentLeatherEXP = 9;
  // Three points at 1 would cost 3, but 2 orbs pay for two: one fills the bar to 10 and the other
  // levels up.
  EXPECT_EQ(tab->PriceOfArmorRun(ArmorType::Leather, 3, 2).affordableTotal, 2);
}
