/*
 * Checks what stat points cost and how the status tab and the character window write their
 * numbers. The tests call FirstStart, set points and orbs, then ask for a price or press an up
 * button, and compare the stat, the orbs left, the sounds in the log and the shown texts. The
 * price of a run has to agree with the price of a single point, which climbs as points are added.
 */
#include <gtest/gtest.h>

#include "presentation/NumberFormat.hpp"
#include "progression/CharacterInfoWindowController.hpp"
#include "tests/progression/GearFixture.hpp"

namespace {

using namespace gear_test;

TEST_F(GearFixture, APointCostsOnePerTwentyBoughtPoints) {
  FirstStart();
  struct Case {
    int points;
    int price;
  };
  // The price is the points divided by 20, rounded up: 20 points give 1, 21 give 2 and 100001 give
  // 5001. Zero points therefore cost 0.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{10, 1}, Case{20, 1}, Case{21, 2}, Case{40, 2}, Case{41, 3},
                       Case{100000, 5000}, Case{100001, 5001}}) {
    status->Strength = c.points;
    EXPECT_EQ(stats->CalcCost(Stats::Strength), c.price) << c.points << " points";
  }
  EXPECT_EQ(stats->CalcCost(static_cast<Stats>(5)), 0);
}

// The price a multiplier's run shows is what a press would take, unit by unit as the price climbs.
TEST_F(GearFixture, ARunsPriceAddsEveryUnitAndCountsWhatTheOrbsPayFor) {
  FirstStart();
  struct Case {
    int points, units;
    long long orbs, total;
    int affordable;
  };
  // The total ignores the orbs. From 19 points, ten units cost 1 + 1 + 8 x 2 = 18; with 5 orbs
  // three are affordable, as 1 + 1 + 2 = 4 and the next 2 would make 6. From 40, a hundred cost 2
  // + 60 + 80 + 100 + 120 + 133 = 495.
  for (const Case c : {Case{10, 1, 5, 1, 1}, Case{19, 10, 100, 18, 10}, Case{19, 10, 1, 18, 1},
                       Case{19, 10, 5, 18, 3}, Case{19, 10, 0, 18, 0}, Case{40, 100, 1000000, 495, 100}}) {
    status->Strength = c.points;
    const auto run = stats->PriceOfRun(Stats::Strength, c.units, c.orbs);
    EXPECT_EQ(run.total, c.total) << c.points << " points, " << c.units << " units";
    EXPECT_EQ(run.affordable, c.affordable) << c.points << " points, " << c.orbs << " orbs";
  }
}

TEST_F(GearFixture, ATenRunBuysWhatTheOrbsPayForAndClicksOnce) {
  FirstStart();
  status->SetStrength(19);
  RedOrbs().totalStacks = 1;
  stats->multiplierNumber = MulNum::Ten;
  engine::LogCapture log;
  stats->StrUpClick();
  EXPECT_EQ(status->Strength, 20);
  EXPECT_EQ(RedOrbs().totalStacks, 0);
  // A run that buys part of its units counts as a success, so it clicks once and the refusal sound
  // stays out.
  EXPECT_EQ(Plays(log, kClick), 1);
  EXPECT_EQ(Plays(log, kCant), 0);
  // The label is the price of the next point, still 1 at 20 points, and not the 19 that a run of
  // ten would cost.
  EXPECT_EQ(stats->strUpCost->text, "1");
  EXPECT_EQ(stats->Str->text, "20");
  EXPECT_EQ(stats->Life->text, "240");
}

TEST_F(GearFixture, AHundredRunWithoutOrbsIsRefusedAndAHundredWithEnoughBuysAHundred) {
  FirstStart();
  stats->multiplierNumber = MulNum::Hundred;
  engine::LogCapture log;
  stats->DexUpClick();
  EXPECT_EQ(status->Dexterity, 10);
  EXPECT_EQ(Plays(log, kCant), 1);
  EXPECT_EQ(Plays(log, kClick), 0);

  int bought = 0;
  stats->pointsBought.Subscribe([&bought](Stats, int n) { bought += n; });
  BlueOrbs().totalStacks = 1000;
  stats->IntUpClick();
  EXPECT_EQ(status->Intelligence, 110);
  // 11 points at 1 (from 10 to 20 bought), 20 each at 2, 3, 4 and 5, and 9 at 6.
  EXPECT_EQ(BlueOrbs().totalStacks, 1000 - (11 + 40 + 60 + 80 + 100 + 54));
  // Summed over the events, so the test holds whether a run is reported at once or in pieces.
  EXPECT_EQ(bought, 100);
  EXPECT_EQ(stats->intUpCost->text, "6");
}

TEST_F(GearFixture, StatTextsUseGroupSeparatorsAndTheCriticalChanceTwoDecimals) {
  FirstStart();
  // The critical chance is already a percentage, so 100 is shown as 100.00% and is not multiplied.
  EXPECT_EQ(stats->Crt->text, "1.10%");
  stats->ChangeStatusTabInfo("Crt", 100);
  EXPECT_EQ(stats->Crt->text, "100.00%");
  stats->ChangeStatusTabInfo("Life", 1234);
  EXPECT_EQ(stats->Life->text, "1,234");
  stats->ChangeStatusTabInfo("StrDmg", 1234567.0f);
  EXPECT_EQ(stats->StrDmg->text, "1,234,567");
  stats->ChangeStatusTabInfo("Mana", 12.5f);
  EXPECT_EQ(stats->Mana->text, "12");
  // No text belongs to this key; the call just has to return.
  stats->ChangeStatusTabInfo("Nope", 3);
}

TEST(NumberFormat, GroupsThousandsAndRoundsDecimalHalvesToEven) {
  struct Case {
    double value;
    int decimals;
    const char* shown;
  };
  // Exact halves go to the even neighbour: 2.5 gives 2 and 0.125 gives 0.12. As a double, 1.005
  // lies slightly below the half, so it gives 1.00. A small negative rounds to 0 without a minus
  // sign.
  for (const Case c : {Case{0, 0, "0"}, Case{999, 0, "999"}, Case{16777215, 0, "16,777,215"}, Case{2.5, 0, "2"},
                       Case{1000, 0, "1,000"}, Case{-1234.5, 0, "-1,234"},
                       Case{1234.5, 2, "1,234.50"}, Case{0.125, 2, "0.12"}, Case{1.005, 2, "1.00"},
                       Case{3.4000001, 1, "3.4"}, Case{-0.2, 0, "0"}}) {
    EXPECT_EQ(number_format::Grouped(c.value, c.decimals, Language::English), c.shown) << c.value;
    EXPECT_EQ(number_format::Grouped(c.value, c.decimals, Language::Korean), c.shown) << c.value;
  }
}

// The info window finds its fourteen lines by their "/Point" names under its two columns.
struct InfoWindowFixture : GearFixture {
  CharacterInfoWindowController* window = nullptr;

  void SetUp() override {
    GearFixture::SetUp();
    engine::Engine::BuildScope build(engine);
    engine::GameObject& root = Object("CharacterInfoWindow");
    engine::GameObject& left = Object("LeftSide", &root);
    engine::GameObject& right = Object("RightSide", &root);
    for (const char* key : {"STR", "HP", "STR_DMG", "DEX", "CRT", "DEX_DMG", "INT", "MP", "INT_DMG"}) {
      Object("Point", &Object(key, &left)).AddComponent<engine::Text>();
    }
    for (const char* key : {"ATK_SPD", "MP_GEN", "DODGE", "RARE_DC", "ITEM_DC"}) {
      Object("Point", &Object(key, &right)).AddComponent<engine::Text>();
    }
    window = &root.AddComponent<CharacterInfoWindowController>();
    window->leftSide = &left;
    window->rightSide = &right;
    // Linked before a test calls FirstStart, so the status already knows the window when the start
    // runs.
    status->characterInfoWindowController = window;
  }
  const std::string& Line(const char* key) const { return window->characterInfoWindowTextDict.at(key)->text; }
};

TEST_F(InfoWindowFixture, EveryLineShowsItsNumberInItsFormat) {
  FirstStart();
  // Fatal, because Line looks keys up with at(), which throws on a missing one.
  ASSERT_EQ(window->characterInfoWindowTextDict.size(), 14u);
  status->SetStrength(517);  // life 1,234
  window->RefreshAll();
  EXPECT_EQ(Line("HP"), "1,234");
  EXPECT_EQ(Line("STR"), "517");
  EXPECT_EQ(Line("STR_DMG"), "165");  // 0.3 x 517 + 10 = 165.1
  EXPECT_EQ(Line("CRT"), "1.10%");
  EXPECT_EQ(Line("MP"), "65");
  EXPECT_EQ(Line("MP_GEN"), "5.0%");
  EXPECT_EQ(Line("DODGE"), "0.0%");
  EXPECT_EQ(Line("RARE_DC"), "0%");
  // Dodge, mana regeneration, drop chances and attack speed come as fractions and are multiplied
  // by 100, so 0.034 shows as 3.4%. CRT is already in percent.
  window->ChangeCharacterInfoWindowInfo("DODGE", 0.034f);
  EXPECT_EQ(Line("DODGE"), "3.4%");
  window->ChangeCharacterInfoWindowInfo("MP_GEN", 0.15f);
  EXPECT_EQ(Line("MP_GEN"), "15.0%");
  window->ChangeCharacterInfoWindowInfo("ITEM_DC", 0.25f);
  EXPECT_EQ(Line("ITEM_DC"), "25%");
  EXPECT_EQ(Line("ATK_SPD"), "100%");
  window->ChangeCharacterInfoWindowInfo("ATK_SPD", 1.25f);
  EXPECT_EQ(Line("ATK_SPD"), "125%");
  window->ChangeCharacterInfoWindowInfo("CRT", 100);
  EXPECT_EQ(Line("CRT"), "100.00%");
}

}  // namespace
