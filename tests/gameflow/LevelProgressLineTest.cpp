// The progress line's milestone and wave number, which follow the level flow's own rules for the
// last wave (a boss on even levels, a great boss on every tenth, the treasure on levels ending in 5).
#include <gtest/gtest.h>

#include <string>

#include "gameflow/LevelProgressLine.hpp"

namespace {

struct MilestoneCase {
  const char* name;
  int level;
  const char* key;
  int shown;
};

void PrintTo(const MilestoneCase& c, std::ostream* os) { *os << c.name; }

class LevelProgressMilestone : public ::testing::TestWithParam<MilestoneCase> {};

TEST_P(LevelProgressMilestone, NamesWhatEndsThisLevelOrTheNextBoss) {
  const MilestoneCase& c = GetParam();
  const LevelProgressLine::Milestone m = LevelProgressLine::MilestoneOf(c.level, 100);
  EXPECT_EQ(std::string(m.key), c.key);
  EXPECT_EQ(m.level, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelProgressMilestone,
    ::testing::Values(MilestoneCase{"OddLevelPointsToTheNext", 1, "progress_next_boss", 2},
                      MilestoneCase{"EvenLevelEndsOnABoss", 2, "progress_boss_here", 2},
                      MilestoneCase{"FifthEndsOnTheTreasure", 15, "progress_treasure_here", 15},
                      MilestoneCase{"NinthPointsToAGreatBoss", 29, "progress_next_great_boss", 30},
                      MilestoneCase{"TenthEndsOnAGreatBoss", 30, "progress_great_boss_here", 30},
                      MilestoneCase{"LastLevelLeadsToTheRebirth", 100, "progress_rebirth", 100}),
    [](const ::testing::TestParamInfo<MilestoneCase>& info) { return std::string(info.param.name); });

TEST(LevelProgressWave, CountsFromOneAndNeverPastTheLastWave) {
  EXPECT_EQ(LevelProgressLine::WaveShown(0, 4), 1);  // walking to the first
  EXPECT_EQ(LevelProgressLine::WaveShown(2, 4), 2);
  EXPECT_EQ(LevelProgressLine::WaveShown(4, 4), 4);
  EXPECT_EQ(LevelProgressLine::WaveShown(5, 4), 4);
  EXPECT_EQ(LevelProgressLine::WaveShown(0, 0), 1);
}

}  // namespace
