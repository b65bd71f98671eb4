/*
 * Pins the starting values of a new game record, the cap on its advertisement ordinal, and the
 * numbers behind enum values that serve as indices or are stored.
 */
#include "core/GameData.hpp"

#include <gtest/gtest.h>

#include "core/Enums.hpp"

TEST(GameData, FreshRecordHoldsTheFirstStartValues) {
  const GameData d;
  EXPECT_EQ(d.DungeonLevel, 1);
  EXPECT_EQ(d.RebirthCount, 0);
  EXPECT_EQ(d.TodayWatchADNumberth(), 1);
  EXPECT_FLOAT_EQ(d.MaxAdditionalRareItemDropRate, 2.0f);
  EXPECT_FLOAT_EQ(d.MaxAdditionalItemDropRate, 0.5f);
  EXPECT_FLOAT_EQ(d.MaxAdditionalAttackSpeed, 2.0f);
  EXPECT_FLOAT_EQ(d.MaxDodgeRate, 0.34f);
  EXPECT_FLOAT_EQ(d.MaxAdditionalManaRegen, 0.2f);
  EXPECT_TRUE(d.LastExeDate.empty());
  EXPECT_FALSE(d.isFirstExe);
}

TEST(GameData, AdOrdinalIsCappedAtTheDailyMaximum) {
  GameData d;
  // The call with an argument sets, the one without reads. 11 comes back as MAX_AD_COUNT while 10
  // is kept, so the cap is not below ten. Going back to 1 works, so the value is no running
  // maximum.
  d.TodayWatchADNumberth(11);
  EXPECT_EQ(d.TodayWatchADNumberth(), MAX_AD_COUNT);
  d.TodayWatchADNumberth(1);
  EXPECT_EQ(d.TodayWatchADNumberth(), 1);
  d.TodayWatchADNumberth(10);
  EXPECT_EQ(d.TodayWatchADNumberth(), 10);
}

// Inserting or reordering enumerators would shift these numbers and change what stored values
// mean.
TEST(Enums, ValuesThatAreIndicesOrStoredKeepTheirNumbers) {
  EXPECT_EQ(ToInt(CharacterState::Idle), 2);
  EXPECT_EQ(ToInt(CharacterState::IntoThePortal), 7);
  EXPECT_EQ(ToInt(RareItemIndex::RingOfWind), 17);
  EXPECT_EQ(ToInt(RareItemIndex::EvasionCloak), 19);
  EXPECT_EQ(ToInt(GemType::Ruby) + ToInt(GemType::Emerald) + ToInt(GemType::Sapphire), 21);
  EXPECT_EQ(ToInt(ItemIndex::SealStone), 12);
  EXPECT_EQ(ToInt(SkillId::MeteorStrike), 848);
  EXPECT_EQ(ToInt(MulNum::Hundred), 100);
  EXPECT_EQ(ToInt(PopupIcon::Information), 5);
}
