/*
 * Checks the rules of the player status: what the attributes yield, how life and mana change, what
 * a point costs and how skills are unlocked. The fixture joins the status to bare weapon and armor
 * slots, so the numbers come from the attributes alone unless a test writes damage or a bonus into
 * a slot. Tests either call a setter, which recalculates, or write a field and then call the
 * matching change method. FirstStart runs the first frame; tests that only need the formulas skip
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Enums.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Slider.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/WeaponSlot.hpp"
#include "skills/SkillSettingSlot.hpp"
#include "skills/SkillSlot.hpp"

namespace {

// The player status with its level-1 weapons and armor (no weapon damage, plate worn with no
// bonus), its two bars, a red-orb stack and the save manager, whose load at creation gives the
// state of a first start.
struct PlayerStatusFixture : ::testing::Test {
  engine::Engine engine;
  PlayerStatusManager* status = nullptr;
  WeaponSlot* weapons = nullptr;
  ArmorSlot* armor = nullptr;
  engine::Slider* lifeBar = nullptr;
  engine::Slider* manaBar = nullptr;
  InventorySlot* redOrbs = nullptr;
  SaveLoadManager* save = nullptr;

  void SetUp() override {
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    engine::Engine::BuildScope build(engine);
    status = &Object("PlayerStatusManager").AddComponent<PlayerStatusManager>();
    // No item records are passed, so the sword damage a test wants has to be written into the slot
    // by hand.
    weapons = &Object("WeaponSlot").AddComponent<WeaponSlot>();
    armor = &Object("ArmorSlot").AddComponent<ArmorSlot>();
    status->weaponSlot = weapons;
    status->armorSlot = armor;
    lifeBar = &Object("LifeBar").AddComponent<engine::Slider>();
    manaBar = &Object("ManaBar").AddComponent<engine::Slider>();
    status->lifeProgressBar = lifeBar;
    status->manaProgressBar = manaBar;

    engine::GameObject& bag = Object("Inventory");
    bag.tag = "InventoryUI";
    // Only red orbs get a stack. The test on buying points relies on the missing green one.
    redOrbs = &Object("RedOrbs", &bag).AddComponent<InventorySlot>();
    redOrbs->slotIndex = static_cast<int32_t>(ItemIndex::RedOrb);
    Object("InventoryManager").AddComponent<InventoryManager>();
    save = &Object("SaveLoadManager").AddComponent<SaveLoadManager>();
  }

  engine::GameObject& Object(const char* name, engine::GameObject* parent = nullptr) {
    return engine.scenes.ActiveScene()->CreateObject(name, parent);
  }

  /// The scene's first frame, after the load.
  void FirstStart() { engine.Step(); }
};

// With 10 points in each attribute the life is 2 x 10 + 200 = 220, each damage 0.3 x 10 = 3 and
// the critical chance 1 + 0.01 x 10 = 1.1. A change to the starting attributes moves these numbers
// and many in the tests below.
TEST_F(PlayerStatusFixture, FirstStartHasTheDefaultAttributesFullLifeAndManaAndTheStartingSkills) {
  FirstStart();
  EXPECT_EQ(status->Strength, 10);
  EXPECT_FLOAT_EQ(status->maxLife, 220);
  EXPECT_FLOAT_EQ(status->CurrentLife, 220);
  EXPECT_FLOAT_EQ(status->StrDmg, 3);
  EXPECT_FLOAT_EQ(status->DexDmg, 3);
  EXPECT_FLOAT_EQ(status->IntDmg, 3);
  EXPECT_FLOAT_EQ(status->CurrentCriticalChance, 1.1f);
  EXPECT_FLOAT_EQ(status->maxMana, 65);
  EXPECT_FLOAT_EQ(status->CurrentMana, 65);
  EXPECT_FLOAT_EQ(lifeBar->value(), 1.0f);
  EXPECT_EQ(*status->GetPlayerSkill(), (engine::IntDictionary{{801, 1}, {804, 1}, {816, 1}, {800, 1}}));
  // The value -1 is also what a slot gets when it is unlocked later, as the last test shows.
  EXPECT_EQ(*status->GetPlayerSkillSetting(), (engine::IntDictionary{{0, -1}, {4, -1}}));
}

TEST_F(PlayerStatusFixture, AttributeDamageRoundsHalvesToEven) {
  struct Case {
    int strength;
    float sword;
    float damage;
  };
  // 0.3 x 15 = 4.5 goes down to 4, 0.3 x 25 = 7.5 up to 8; the sword adds before rounding. Every
  // decimal half goes to even, however single precision lands near it.
  for (const Case c : {Case{10, 0, 3}, Case{15, 0, 4}, Case{25, 0, 8}, Case{15, 0.5f, 5}, Case{5, 0, 2},
                       Case{35, 0, 10}, Case{45, 0, 14}, Case{85, 0, 26}, Case{95, 0, 28}, Case{7, 0.4f, 2},
                       Case{11, 0.2f, 4}, Case{12, 0.9f, 4}, Case{1005, 0, 302}, Case{1015, 0, 304},
                       Case{3, 1.6f, 2}, Case{50, 0.5f, 16}}) {
    // The damage has to be written before SetStrength, whose recalculation picks it up. For
    // strength 3 and sword 1.6 the sum is 0.9 + 1.6 = 2.5, which goes down to 2; rounding 0.9
    // first would give another result.
    weapons->currentSwordDamage = c.sword;
    status->SetStrength(c.strength);
    EXPECT_FLOAT_EQ(status->StrDmg, c.damage) << "Strength " << c.strength << ", sword " << c.sword;
  }
  // The life follows the last case of the loop, strength 50, and so is 300.
  EXPECT_FLOAT_EQ(status->maxLife, 2 * 50 + 200);
}

TEST_F(PlayerStatusFixture, CriticalChanceGrowsWithDexterityAndStopsAtOneHundred) {
  status->SetDexterity(10);
  EXPECT_FLOAT_EQ(status->CurrentCriticalChance, 1.1f);
  // The multiplier applies to the whole chance, 1.1 x 2 = 2.2, and not just to the part from
  // dexterity. Writing the field needs the DexterityChange call after it to take effect.
  status->buffCriticalChanceMultiplier = 2;
  status->DexterityChange();
  EXPECT_FLOAT_EQ(status->CurrentCriticalChance, 2.2f);
  status->buffCriticalChanceMultiplier = 1;
  // 9900 points give 1 + 99 = 100, exactly the limit; 20000 would give 201 and is cut back to 100.
  // The exact comparison lets no value slightly past the limit through.
  status->SetDexterity(9900);
  EXPECT_EQ(status->CurrentCriticalChance, 100.0f);
  status->SetDexterity(20000);
  EXPECT_EQ(status->CurrentCriticalChance, 100.0f);
}

TEST_F(PlayerStatusFixture, WornLeatherAddsItsPointsToCriticalAndDamageButNotToTheMaxima) {
  FirstStart();
  armor->currentLeatherBonus = 5;
  armor->equippedArmorType = ArmorType::Leather;
  // The bonus and the worn type were written straight into the slot, so all three attributes are
  // recalculated by hand. Dexterity then counts as 15 for the chance and the damage, 1 + 0.15 and
  // 0.3 x 15, while the maxima still use the bare 10.
  status->StrengthChange();
  status->DexterityChange();
  status->IntelligenceChange();
  EXPECT_FLOAT_EQ(status->CurrentCriticalChance, 1.15f);
  EXPECT_FLOAT_EQ(status->DexDmg, 4);  // 4.5 before rounding
  EXPECT_FLOAT_EQ(status->maxLife, 220);
  EXPECT_FLOAT_EQ(status->maxMana, 65);
}

TEST_F(PlayerStatusFixture, ManaComesBackEveryTwoSecondsOfGameTime) {
  FirstStart();
  // The second argument gives the direction: false takes away and true adds. ChangeCurrentLife
  // uses it the same way.
  status->ChangeCurrentMana(65, false);
  EXPECT_FLOAT_EQ(status->CurrentMana, 0);
  engine.time.timeScale = 0;
  engine.RunFor(5);
  EXPECT_FLOAT_EQ(status->CurrentMana, 0) << "the regeneration stands still while the game is paused";
  engine.time.timeScale = 1;
  // Slightly more than two seconds lets exactly one tick through. It brings 65 x 0.05 = 3.25,
  // rounded up to 4, and the bar shows 4 / 65 = 0.0615 as 0.06.
  engine.RunFor(2.05);
  EXPECT_FLOAT_EQ(status->CurrentMana, 4);  // ceil(65 x 0.05)
  EXPECT_FLOAT_EQ(manaBar->value(), 0.06f);
  // From 4 mana, sixteen more ticks of 4 would reach 68, so forty seconds are enough to run into
  // the maximum.
  engine.RunFor(40);
  EXPECT_FLOAT_EQ(status->CurrentMana, 65) << "a tick never passes the maximum";
}

TEST_F(PlayerStatusFixture, LifeReachingZeroIsDeathAndOneLessLeavesOne) {
  FirstStart();
  // The result tells whether the player is still alive: 220 - 219 leaves 1 and returns true, while
  // a blow that brings life to 0 returns false.
  EXPECT_TRUE(status->ChangeCurrentLife(219, false));
  EXPECT_FLOAT_EQ(status->CurrentLife, 1);
  status->SetZeroToFullLife();
  EXPECT_FALSE(status->ChangeCurrentLife(220, false));
  EXPECT_FLOAT_EQ(status->CurrentLife, 0);
  EXPECT_FLOAT_EQ(lifeBar->value(), 0);
  EXPECT_FALSE(status->ChangeCurrentLife(5, false)) << "every later blow is death again";
  EXPECT_FLOAT_EQ(status->CurrentLife, 0);
}

TEST_F(PlayerStatusFixture, LifeBarShowsWholeHundredthsRoundedDown) {
  FirstStart();
  status->CurrentLife = 199;
  // 199 + 50 would be 249, so the healing stops at the maximum of 220.
  status->ChangeCurrentLife(50, true);
  EXPECT_FLOAT_EQ(status->CurrentLife, 220);
  EXPECT_FLOAT_EQ(lifeBar->value(), 1.0f);
  status->ChangeCurrentLife(87, false);
  EXPECT_FLOAT_EQ(status->CurrentLife, 133);
  EXPECT_FLOAT_EQ(lifeBar->value(), 0.6f);  // 0.6045
  // In binary floating point 0.57 x 100 can come out just below 57, and a plain round-down would
  // then show 0.56.
  EXPECT_FLOAT_EQ(PlayerStatusManager::BarValue(57, 100), 0.57f);
}

TEST_F(PlayerStatusFixture, LevelClearRefillsHalfTheLifeAndPulsesTheBar) {
  engine::GameObject& barObject = Object("LifeBarRoot");
  barObject.transform.localScale = {PlayerStatusManager::LIFE_BAR_SCALE, PlayerStatusManager::LIFE_BAR_SCALE, 1};
  // The status's `lifeBar` is the object that gets scaled, not the fixture's slider of the same
  // name, which is linked as `lifeProgressBar`.
  status->lifeBar = &barObject;
  FirstStart();
  status->CurrentLife = 20;
  // Half of the maximum is added to what is left: 20 + 110 = 130.
  status->LevelClearAddLife();
  EXPECT_FLOAT_EQ(status->CurrentLife, 130);
  float peak = 0;
  // The largest scale is sampled after each step, because the pulse is over by the end of the loop
  // and the final scale alone would not show that it happened.
  for (int frame = 0; frame < 42; ++frame) {
    engine.Step();
    peak = std::max(peak, barObject.transform.localScale.x);
  }
  EXPECT_NEAR(peak, PlayerStatusManager::LIFE_BAR_PULSE_SCALE, 1e-4);
  EXPECT_NEAR(barObject.transform.localScale.x, PlayerStatusManager::LIFE_BAR_SCALE, 1e-4);
}

TEST_F(PlayerStatusFixture, LoadedLifeIsKeptAsSavedEvenAboveTheMaximum) {
  FirstStart();
  // With false the saved number is taken as it is, with no cut to the maximum of 220. With true,
  // as below, the load ends at full life although 0 is passed.
  status->CurrentLifeLoad(500, false);
  EXPECT_FLOAT_EQ(status->CurrentLife, 500);
  status->CurrentLife = 0;
  status->CurrentLifeLoad(0, true);
  EXPECT_FLOAT_EQ(status->CurrentLife, 220);
}

TEST_F(PlayerStatusFixture, APointCostsItsOrbsAndTooFewOrbsBuyNothing) {
  FirstStart();
  redOrbs->totalStacks = 2;
  // The argument is the price in orbs, not the number of points: 2 orbs buy one point, and the
  // maximum life becomes 2 x 11 + 200 = 222.
  EXPECT_TRUE(status->AddStrength(2));
  EXPECT_EQ(redOrbs->totalStacks, 0);
  EXPECT_EQ(status->Strength, 11);
  EXPECT_FLOAT_EQ(status->maxLife, 222);
  EXPECT_FLOAT_EQ(status->CurrentLife, 220) << "a new point raises only the maximum";

  EXPECT_FALSE(status->AddStrength(1));
  EXPECT_EQ(status->Strength, 11);
  // Even a price of 0 is refused, since a purchase needs a stack to take from.
  EXPECT_FALSE(status->AddDexterity(0)) << "there is no green-orb stack";
  EXPECT_EQ(status->Dexterity, 10);
}

TEST_F(PlayerStatusFixture, UnlockingASkillOrASlotHappensOnce) {
  engine::GameObject& entry = Object("Blizzard");
  entry.tag = "SkillSlot";
  SkillSlot& skill = entry.AddComponent<SkillSlot>();
  // The key ties this entry to the dictionary, so unlocking ChargeShot must also update the
  // component.
  skill.skillKey = static_cast<int32_t>(SkillId::ChargeShot);
  engine::GameObject& slotObject = Object("Slot2");
  slotObject.tag = "SkillSettingSlot";
  SkillSettingSlot& slot = slotObject.AddComponent<SkillSettingSlot>();
  slot.skillSettingSlotIdx = 2;

  status->playerSkill.reset();  // as before the load: the unlock loads first
  EXPECT_TRUE(status->UnloackPlayerSkill(static_cast<int32_t>(SkillId::ChargeShot)));
  EXPECT_TRUE(skill.skillUnLocked);
  EXPECT_EQ(skill.skillLevel, 1);
  // Four starting skills plus the new one make five, which shows that the unlock did not begin
  // from an empty dictionary after the reset.
  EXPECT_EQ(status->playerSkill->Size(), 5u);
  EXPECT_FALSE(status->UnloackPlayerSkill(static_cast<int32_t>(SkillId::ChargeShot)));
  EXPECT_TRUE(status->UnloackPlayerSkill(static_cast<int32_t>(SkillId::MeteorStrike))) << "no entry in the scene";
  EXPECT_EQ(status->playerSkill->Get(static_cast<int32_t>(SkillId::MeteorStrike), 0), 1);

  status->SetPlayerSkill(engine::IntDictionary{{static_cast<int32_t>(SkillId::ChargeShot), 7}});
  EXPECT_EQ(skill.skillLevel, 7) << "a handed-over dictionary reaches the entries";
  // The new dictionary replaces the old one instead of being merged into it, so a skill it lacks
  // is locked again and falls to level 0.
  status->SetPlayerSkill(engine::IntDictionary{});
  EXPECT_FALSE(skill.skillUnLocked);
  EXPECT_EQ(skill.skillLevel, 0);

  EXPECT_TRUE(status->UnloackPlayerSkillSettingSlot(2));
  EXPECT_TRUE(slot.slotUnlocked);
  // The 0 is what Get returns for a missing key, so reading -1 proves that the slot was stored.
  EXPECT_EQ(status->playerSkillSetting->Get(2, 0), -1);
  // Slot 4 is one of the two starting slots, so there is nothing to unlock.
  EXPECT_FALSE(status->UnloackPlayerSkillSettingSlot(4));
}

}  // namespace
