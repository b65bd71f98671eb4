// The autoplay's choice of purchase on small cases, the pacing timeline, and a whole autoplayed run
// that must come out the same twice.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "app/GameApp.hpp"
#include "app/play/AutoplayPolicy.hpp"
#include "app/play/PacingTimeline.hpp"
#include "core/GameData.hpp"

namespace {

constexpr int32_t RED = 6;
constexpr int32_t GREEN = 7;

struct ChoiceCase {
  const char* name;
  double greed;
  std::vector<AutoplayOffer> offers;
  std::map<int32_t, int32_t> owned;
  /// The offer's `what`, or empty when nothing should be bought.
  std::string chosen;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class AutoplayChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AutoplayChoice, PicksTheBestGainPerCostItCanPay) {
  const ChoiceCase& c = GetParam();
  AutoplayPolicy policy;
  policy.greed = c.greed;
  const std::optional<size_t> choice = policy.Choose(c.offers, c.owned, policy.Reserve(c.owned));
  EXPECT_EQ(choice ? c.offers[*choice].what : std::string(), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayChoice,
    ::testing::Values(
        ChoiceCase{"BestRatioWins", 1, {{"a", RED, 10, 1}, {"b", RED, 10, 3}, {"c", RED, 2, 0.1}}, {{RED, 100}}, "b"},
        ChoiceCase{"CheaperOfTwoEqualGainsPerCost", 1, {{"dear", RED, 10, 1}, {"cheap", RED, 5, 0.5}}, {{RED, 100}}, "cheap"},
        ChoiceCase{"FirstOfTwoIdenticalOffers", 1, {{"first", RED, 5, 1}, {"second", RED, 5, 1}}, {{RED, 100}}, "first"},
        ChoiceCase{"NeverSpendsBelowACost", 1, {{"a", RED, 5, 1}}, {{RED, 4}}, ""},
        ChoiceCase{"SpendsTheLastOrbExactly", 1, {{"a", RED, 5, 1}}, {{RED, 5}}, "a"},
        ChoiceCase{"BestItCannotPayGivesWayToOneItCan", 1, {{"rich", RED, 50, 100}, {"poor", RED, 5, 1}}, {{RED, 20}}, "poor"},
        ChoiceCase{"PaysOnlyFromItsOwnStack", 1, {{"green", GREEN, 5, 1}}, {{RED, 100}, {GREEN, 0}}, ""},
        ChoiceCase{"NothingWorthBuying", 1, {{"free", RED, 0, 1}, {"useless", RED, 5, 0}}, {{RED, 100}}, ""},
        ChoiceCase{"HalfGreedKeepsHalf", 0.5, {{"a", RED, 6, 1}}, {{RED, 10}}, ""},
        ChoiceCase{"HalfGreedSpendsTheOtherHalf", 0.5, {{"a", RED, 5, 1}}, {{RED, 10}}, "a"},
        ChoiceCase{"NoGreedBuysNothing", 0, {{"a", RED, 1, 1}}, {{RED, 1000}}, ""}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

struct WeaponCase {
  const char* name;
  std::array<double, 3> promise;
  std::array<WeaponRecord, 3> records;
  int worn;
  int chosen;
};

void PrintTo(const WeaponCase& c, std::ostream* os) { *os << c.name; }

class AutoplayWeapon : public ::testing::TestWithParam<WeaponCase> {};

TEST_P(AutoplayWeapon, WearsTheFamilyThatReallyPaysBest) {
  const WeaponCase& c = GetParam();
  EXPECT_EQ(AutoplayPolicy::ChooseWeapon(c.promise, c.records, c.worn), c.chosen);
}

// Records are (dealt, promised); one family's promise of 10 a second over 100 s is 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayWeapon,
    ::testing::Values(
        WeaponCase{"UntriedFamiliesGoByTheirPromise", {10, 30, 20}, {}, 0, 1},
        WeaponCase{"TheWornOneStaysWithinTheMargin", {10, 10.5, 0}, {}, 0, 0},
        WeaponCase{"AClearEdgeIsWorthASwap", {10, 12, 0}, {}, 0, 1},
        WeaponCase{"BlowsThatPaidHalfTheirPromiseLose", {20, 14, 0}, {{{1000, 2000}, {1200, 1200}, {}}}, 0, 1},
        WeaponCase{"BlowsThatPaidDoubleWinDespiteALowerPromise", {10, 15, 0}, {{{4000, 2000}, {3000, 3000}, {}}}, 1, 0},
        WeaponCase{"AnUntriedFamilyIsCreditedTheUsualReturn", {10, 0, 14}, {{{500, 1000}, {}, {}}}, 0, 2},
        WeaponCase{"NothingPromisedKeepsTheWornOne", {0, 0, 0}, {}, 2, 2}),
    [](const ::testing::TestParamInfo<WeaponCase>& info) { return std::string(info.param.name); });

// The heal and the shield take the support slots while life runs low and give them back only once
// it has come well back, so a hero hovering at one share does not swap slots every round.
TEST(AutoplayWary, TheSupportsTurnToDangerBelowOneShareAndBackAboveAnother) {
  struct Step {
    double life;
    bool wary;
  };
  bool wary = false;
  for (const Step step : {Step{1.0, false}, Step{0.75, false}, Step{0.69, true}, Step{0.8, true}, Step{0.94, true},
                          Step{0.95, false}, Step{0.8, false}, Step{0.2, true}, Step{1.0, false}}) {
    wary = AutoplayPolicy::Wary(step.life, wary);
    EXPECT_EQ(wary, step.wary) << step.life;
  }
}

// A round of purchases as the autoplay makes it, on a toy economy whose prices rise with each
// unit: it stops when nothing is affordable and never overdraws.
TEST(AutoplayChoice, ARoundStopsWhenNothingIsAffordable) {
  AutoplayPolicy policy;
  std::map<int32_t, int32_t> owned{{RED, 100}, {GREEN, 7}};
  std::map<std::string, int32_t> bought;
  const auto reserve = policy.Reserve(owned);
  for (int round = 0; round < 1000; ++round) {
    const std::vector<AutoplayOffer> offers{{"str", RED, 3 + bought["str"], 1.0},
                                            {"sword", RED, 10, 2.5},
                                            {"dex", GREEN, 2 + 2 * bought["dex"], 1.0}};
    const auto choice = policy.Choose(offers, owned, reserve);
    if (!choice) break;
    const AutoplayOffer& offer = offers[*choice];
    owned[offer.stack] -= offer.cost;
    ASSERT_GE(owned[offer.stack], 0) << offer.what;
    ++bought[offer.what];
  }
  // Green: 2 + 4 = 6 of 7. Red: the sword's 0.25 per orb beats str from its third unit (cost 5).
  EXPECT_EQ(bought["dex"], 2);
  EXPECT_EQ(owned[GREEN], 1);
  EXPECT_LT(owned[RED], 3 + bought["str"]);
  EXPECT_LT(owned[RED], 10);
}

TEST(PacingTimeline, EntriesCarryTheDeathsOfTheirLevelAndTheOrbsSpentSoFar) {
  PacingTimeline timeline;
  timeline.RebirthCount(2, 0);  // a loaded game's earlier rebirths are not this run's
  timeline.OrbsSpent(40);
  timeline.LevelCleared(1, 10.5);
  timeline.Died(2);
  timeline.Died(2);
  timeline.Died(3);  // the fall back to level 2 leaves this one for level 3's clear
  timeline.OrbsSpent(2);
  timeline.LevelCleared(2, 30.25);
  timeline.RebirthCount(3, 31);
  timeline.LevelCleared(1, 40);

  nlohmann::json report;
  timeline.AddTo(report);
  const nlohmann::json& levels = report["timeline"]["levels"];
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0], (nlohmann::json{{"level", 1}, {"gameTime", 10.5}, {"deaths", 0}, {"orbsSpent", 40}, {"rebirths", 2}}));
  EXPECT_EQ(levels[1], (nlohmann::json{{"level", 2}, {"gameTime", 30.25}, {"deaths", 2}, {"orbsSpent", 42}, {"rebirths", 2}}));
  EXPECT_EQ(levels[2]["rebirths"], 3);
  EXPECT_EQ(levels[2]["deaths"], 0);
  timeline.LevelCleared(3, 50);
  nlohmann::json later;
  timeline.AddTo(later);
  EXPECT_EQ(later["timeline"]["levels"][3]["deaths"], 1);
  EXPECT_EQ(report["timeline"]["rebirths"], (nlohmann::json::array({{{"rebirth", 3}, {"gameTime", 31.0}}})));
}

nlohmann::json AutoplayReport(const std::string& seed, const std::string& seconds, const std::string& ads = "decline") {
  const std::filesystem::path data = ::testing::TempDir() + "autoplay_" + std::to_string(::getpid()) + "_" + seed;
  std::filesystem::remove_all(data);
  ::testing::internal::CaptureStdout();
  const int status = RunGame({"--headless", "--autoplay", "--ads", ads, "--seconds", seconds, "--seed", seed, "--report",
                              "--data-dir", data.string()});
  const std::string out = ::testing::internal::GetCapturedStdout();
  std::filesystem::remove_all(data);
  EXPECT_EQ(status, 0);
  const size_t end = out.find_last_not_of('\n');
  const size_t start = out.rfind('\n', end);
  nlohmann::json report = nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1));
  report.erase("wallSeconds");
  return report;
}

TEST(Autoplay, ASeedPlaysTheSameRunTwiceAndItsTimelineFollowsTheClears) {
  const nlohmann::json first = AutoplayReport("3", "400");
  const nlohmann::json second = AutoplayReport("3", "400");
  EXPECT_EQ(first, second);

  EXPECT_GT(first["purchases"]["attributes"].get<int>() + first["purchases"]["equipment"].get<int>(), 0);
  const nlohmann::json& levels = first["timeline"]["levels"];
  ASSERT_EQ(static_cast<int>(levels.size()), first["levelsCleared"].get<int>());
  ASSERT_FALSE(levels.empty());
  int deaths = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    deaths += levels[i]["deaths"].get<int>();
    if (i == 0) continue;
    EXPECT_GT(levels[i]["gameTime"].get<double>(), levels[i - 1]["gameTime"].get<double>()) << i;
    EXPECT_GE(levels[i]["orbsSpent"].get<int64_t>(), levels[i - 1]["orbsSpent"].get<int64_t>()) << i;
  }
  EXPECT_LE(deaths, first["deaths"].get<int>());
  EXPECT_GT(levels.back()["orbsSpent"].get<int64_t>(), 0);
}

// Seal stones held plus a floor of what was bought with them: ten a skill slot past the first two,
// at least one a rare item.
int SealStonesAtLeast(const nlohmann::json& report) {
  int stones = report["inventory"]["12"].get<int>() + 10 * (static_cast<int>(report["skillSlots"].size()) - 2);
  for (const auto& [index, stacks] : report["rareItems"].items()) stones += stacks.get<int>();
  return stones;
}

// The drawer's ads pay 10, 20, ... seal stones; the autoplay stops when the day's counter tops out,
// since every later ad of the day would only repeat the top reward.
TEST(Autoplay, WatchingAdsTakesTheDrawersAdsUpToTheDaysCountAndSpendsTheirStones) {
  const nlohmann::json declined = AutoplayReport("2", "300");
  const nlohmann::json watched = AutoplayReport("2", "300", "watch");
  EXPECT_EQ(watched, AutoplayReport("2", "300", "watch"));
  EXPECT_EQ(declined["adsFinished"], 0);
  EXPECT_EQ(watched["adsFinished"], MAX_AD_COUNT - 1);
  EXPECT_GT(SealStonesAtLeast(watched), SealStonesAtLeast(declined) + 50);
  EXPECT_EQ(watched["screen"]["adsPopup"], false);
}

}  // namespace
