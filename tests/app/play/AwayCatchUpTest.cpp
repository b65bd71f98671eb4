// The time away: its clock rules, and the catch-up that plays it at the start, skipped, stopped,
// ended by the hero's fall, and exactly the frames a run with nobody at it would have played.
#include "app/play/AwayCatchUp.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.hpp"
#include "app/content/ContentLoader.hpp"
#include "app/play/AwayClock.hpp"
#include "app/play/BattleTally.hpp"
#include "gameflow/GameManager.hpp"
#include "persistence/ProgressFile.hpp"
#include "persistence/ProgressRules.hpp"
#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SoundManager.hpp"
#include "tests/support/FileBytes.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kSavedAt = 1'800'000'000;

// ---------------------------------------------------------------------------------------------
// The clock rules

struct ClockCase {
  const char* name;
  std::string stored;
  int64_t now;
  int64_t cap;
  AwayTime expected;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

struct AwayClockRules : ::testing::TestWithParam<ClockCase> {};

TEST_P(AwayClockRules, GiveTheTimeToPlay) {
  const ClockCase& c = GetParam();
  const AwayTime time = AwayClock::Measure(c.stored, c.now, c.cap);
  EXPECT_EQ(time.away, c.expected.away);
  EXPECT_EQ(time.toPlay, c.expected.toPlay);
  EXPECT_EQ(time.capped, c.expected.capped);
}

const std::string kStored = std::to_string(kSavedAt);
constexpr int64_t kCap = AwayClock::DEFAULT_CAP_SECONDS;

INSTANTIATE_TEST_SUITE_P(
    Cases, AwayClockRules,
    ::testing::Values(ClockCase{"OldSaveWithoutTime", "", kSavedAt + 3600, kCap, {0, 0, false}},
                      ClockCase{"TimeThatIsNotANumber", "17e8", kSavedAt + 3600, kCap, {0, 0, false}},
                      ClockCase{"ClockWentBack", kStored, kSavedAt - 3600, kCap, {0, 0, false}},
                      ClockCase{"SameSecond", kStored, kSavedAt, kCap, {0, 0, false}},
                      ClockCase{"UnderAMinute", kStored, kSavedAt + 59, kCap, {59, 0, false}},
                      ClockCase{"AMinute", kStored, kSavedAt + 60, kCap, {60, 60, false}},
                      ClockCase{"ANight", kStored, kSavedAt + 8 * 3600, kCap, {8 * 3600, 8 * 3600, false}},
                      ClockCase{"JustTheCap", kStored, kSavedAt + kCap, kCap, {kCap, kCap, false}},
                      ClockCase{"AMonthIsCapped", kStored, kSavedAt + 30 * 86400, kCap, {30 * 86400, kCap, true}},
                      ClockCase{"AnotherCap", kStored, kSavedAt + 3600, 600, {3600, 600, true}}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The catch-up on a main scene in the test's engine

/// A save that carries only its time, as written `away` seconds before the clock now stands.
void WriteSave(const fs::path& data, int64_t savedAt) {
  ProgressFile file(data);
  file.Cache().Write(SaveLoadManager::SAVE_TIME_KEY, std::to_string(savedAt));
  ASSERT_TRUE(file.Commit());
}

std::string StoredTime(const fs::path& file) {
  const engine::KeyValueFile read(file.parent_path(), file.filename().string());
  return read.Read(SaveLoadManager::SAVE_TIME_KEY, "");
}

struct CatchUpFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_away");
  std::unique_ptr<ContentLoader> content;
  BattleTally tally;

  void Start(int64_t away) {
    ASSERT_NO_FATAL_FAILURE(WriteSave(data, kSavedAt));
    testsupport::UsePackagedAssets(engine, data);
    dynamic_cast<engine::DesktopPlatformQuery&>(engine.Services().Platform()).FixTime(kSavedAt + away);
    ASSERT_NO_FATAL_FAILURE(testsupport::LoadMainScene(
        engine, content, testsupport::MainSceneKnobs().Headless().Tally(tally).Adjust([](MainSceneContent& built) {
          built.sounds = {};
        })));
  }
  void TearDown() override {
    fs::remove_all(data);
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
  }
  fs::path SaveFile() const { return data / ProgressFile::FILE_NAME; }
  bool Shown(const char* path) const {
    const engine::GameObject* object = engine.Find(path);
    return object != nullptr && object->ActiveInHierarchy();
  }
};

struct SkipWay {
  const char* name;
  /// Puts the player's skip into the engine's input, as the window's events would.
  void (*press)(engine::Engine&);
};

void PrintTo(const SkipWay& way, std::ostream* os) { *os << way.name; }

struct CatchUpSkip : CatchUpFixture, ::testing::WithParamInterface<SkipWay> {};

// The skip keeps what was played, saves once with the present as the save's time (the save it
// started from becoming the backup), tells what was played, and the game never saw the key or tap.
TEST_P(CatchUpSkip, KeepsWhatWasPlayedAndSavesOnce) {
  ASSERT_NO_FATAL_FAILURE(Start(3 * 3600));
  AwayCatchUp catchUp({.showInterval = 0}, tally);
  int shows = 0;
  std::string firstProgress;
  AwayCatchUp::Hooks hooks;
  hooks.show = [&] {
    if (++shows == 1) firstProgress = engine.Find("CatchUpCanvas/Progress")->GetComponent<engine::Text>()->text;
    if (shows == 4) GetParam().press(engine);
    return true;
  };
  const int writes = SaveLoadManager::instance->Writes();
  ASSERT_TRUE(catchUp.RunWhenDue(engine, hooks));

  EXPECT_EQ(firstProgress, "Catching up: 0 s of 3 h");
  EXPECT_EQ(catchUp.Ending(), AwayEnding::Skip);
  EXPECT_EQ(catchUp.Frames(), 3);
  EXPECT_EQ(SaveLoadManager::instance->Writes(), writes + 1);
  EXPECT_EQ(StoredTime(SaveFile()), std::to_string(kSavedAt + 3 * 3600));
  EXPECT_EQ(StoredTime(data / ProgressFile::BACKUP_NAME), std::to_string(kSavedAt));
  engine.Step();
  EXPECT_FALSE(Shown("CatchUpCanvas"));
  EXPECT_TRUE(Shown("MainCanvas/AwaySummary"));
  EXPECT_FALSE(GameManager::instance->systemPopup->isVisible()) << "the back key reached the game";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CatchUpSkip,
    ::testing::Values(SkipWay{"Escape", [](engine::Engine& engine) { engine.input.PushBackKey(); }},
                      SkipWay{"SkipButton",
                              [](engine::Engine& engine) {
                                const engine::GameObject* button = engine.Find("CatchUpCanvas/SkipButton");
                                ASSERT_NE(button, nullptr);
                                const engine::Rect r = engine::RectTransform::SpaceOf(*button).CanvasRect();
                                const engine::Vector2 at{(r.x + r.width / 2) / 540, (r.y + r.height / 2) / 960};
                                engine.input.PushPointer({engine::PointerEvent::Type::Down, at});
                                engine.input.PushPointer({engine::PointerEvent::Type::Up, at});
                              }}),
    [](const ::testing::TestParamInfo<SkipWay>& info) { return std::string(info.param.name); });

// A quit in the middle (a signal, the window closed) writes nothing, even at the app's quit: the
// next start finds the save it started from and plays the same time again.
TEST_F(CatchUpFixture, AQuitInTheMiddleLeavesTheSaveItStartedFrom) {
  ASSERT_NO_FATAL_FAILURE(Start(3 * 3600));
  const std::string before = testsupport::Bytes(SaveFile());
  AwayCatchUp catchUp({}, tally);
  int frames = 0;
  AwayCatchUp::Hooks hooks;
  hooks.keepGoing = [&] { return ++frames <= 600; };
  EXPECT_FALSE(catchUp.RunWhenDue(engine, hooks));
  EXPECT_EQ(catchUp.Ending(), AwayEnding::Quit);
  EXPECT_EQ(catchUp.Frames(), 600);
  engine.SendApplicationQuit();
  EXPECT_EQ(testsupport::Bytes(SaveFile()), before);
}

// ---------------------------------------------------------------------------------------------
// Whole runs, as the command line starts them

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "away_" + std::to_string(::getpid()) + "_" + name;
}

nlohmann::json ReportOf(const std::string& out) {
  const size_t end = out.find_last_not_of('\n');
  const size_t start = out.rfind('\n', end);
  return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1));
}

nlohmann::json RunReported(std::vector<std::string> args, int expectedStatus = 0) {
  args.insert(args.end(), {"--headless", "--report"});
  ::testing::internal::CaptureStdout();
  const int status = RunGame(args);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, expectedStatus) << out;
  return status == 0 ? ReportOf(out) : nlohmann::json{};
}

std::string At(int64_t seconds) { return std::to_string(kSavedAt + seconds); }

// The time away is played once: a second start at the same clock, or a minute later, plays none;
// a start before the save's time plays none and renews it; the cap and the setting hold.
TEST(AwayRuns, TheTimeAwayIsCountedOnceByTheClockRules) {
  const std::string data = TempPath("rules");
  fs::remove_all(data);
  const std::vector<std::string> base{"--seconds", "1", "--seed", "3", "--data-dir", data};
  const auto run = [&](int64_t now, std::vector<std::string> more = {}) {
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--now", At(now)});
    args.insert(args.end(), more.begin(), more.end());
    return RunReported(args);
  };
  EXPECT_FALSE(run(0).contains("away")) << "a fresh save carries no time";
  const nlohmann::json played = run(600);
  EXPECT_EQ(played["away"]["ended"], "done");
  EXPECT_EQ(played["away"]["secondsAway"], 600);
  EXPECT_EQ(played["away"]["secondsPlayed"], 600.0);
  EXPECT_EQ(played["frames"], 60 + 600 * 60);
  EXPECT_EQ(StoredTime(fs::path(data) / ProgressFile::FILE_NAME), At(600));

  for (const int64_t now : {600, 659, 300}) {
    const nlohmann::json again = run(now);
    EXPECT_EQ(again["away"]["secondsPlayed"], 0.0) << now;
    EXPECT_EQ(again["away"]["ended"], "none") << now;
    EXPECT_EQ(again["frames"], 60) << now;
  }
  EXPECT_EQ(StoredTime(fs::path(data) / ProgressFile::FILE_NAME), At(300)) << "a clock set back is simply renewed";

  const nlohmann::json capped = run(300 + 3600, {"--away-cap", "120"});
  EXPECT_EQ(capped["away"]["ended"], "cap");
  EXPECT_EQ(capped["away"]["secondsAway"], 3600);
  EXPECT_EQ(capped["away"]["secondsPlayed"], 120.0);

  engine::KeyValueFile settings(data, "SettingData.qsv");
  settings.Write(AwayCatchUp::SETTING_KEY, false);
  ASSERT_TRUE(settings.Save());
  const nlohmann::json off = run(3900 + 3600);
  EXPECT_EQ(off["away"]["ended"], "off");
  EXPECT_EQ(off["away"]["secondsPlayed"], 0.0);
  EXPECT_EQ(off["frames"], 60);
  fs::remove_all(data);
}

// A hero too weak for its level falls during the catch-up: it ends there, with the death offer
// open and waiting, and says where the hero fell.
TEST(AwayRuns, TheHerosFallEndsTheCatchUpOnTheDeathOffer) {
  const std::string data = TempPath("death");
  fs::remove_all(data);
  RunReported({"--seconds", "0.5", "--start-level", "60", "--data-dir", data, "--now", At(0)});
  const std::string script = TempPath("death.play");
  std::ofstream(script) << "at 0.5 expect screen.adsPopup == true\n";
  const nlohmann::json report = RunReported({"--script", script, "--data-dir", data, "--now", At(3600)});
  EXPECT_EQ(report["away"]["ended"], "death");
  EXPECT_LT(report["away"]["secondsPlayed"], 3600.0);
  EXPECT_EQ(report["away"]["fellOnLevel"], 60);
  EXPECT_EQ(report["deaths"], 1);
  EXPECT_EQ(StoredTime(fs::path(data) / ProgressFile::FILE_NAME), At(3600));
  fs::remove_all(data);
  fs::remove(script);
}

/// Every key of a progress file but its time and its count of saves (a catch-up saves once), as values.
nlohmann::json Progress(const fs::path& data) {
  nlohmann::json all = nlohmann::json::parse(testsupport::Bytes(data / ProgressFile::FILE_NAME), nullptr, false);
  if (!all.is_object() || !all.contains("entries")) return nlohmann::json::object();
  nlohmann::json entries = all["entries"];
  entries.erase(SaveLoadManager::SAVE_TIME_KEY);
  entries.erase(ProgressRules::SAVE_COUNTER_KEY);
  return entries;
}

// The catch-up of T seconds gives what a run of T seconds with nobody at it gives, from the same
// save and seed: every counter of the report and every stack, level and piece of gear saved.
TEST(AwayRuns, ACatchUpPlaysExactlyWhatARunWithNobodyAtItPlays) {
  const std::string origin = TempPath("exact_origin");
  fs::remove_all(origin);
  RunReported({"--seconds", "90", "--autoplay", "--seed", "5", "--data-dir", origin, "--now", At(0)});
  const std::string caughtUp = TempPath("exact_caught_up");
  const std::string watched = TempPath("exact_watched");
  for (const std::string& copy : {caughtUp, watched}) {
    fs::remove_all(copy);
    fs::copy(origin, copy, fs::copy_options::recursive);
  }
  // A script: nobody answers the popups, as nobody is at the window.
  const std::string script = TempPath("exact.play");
  std::ofstream(script) << "at 1 expect frames > 0\n";
  constexpr int64_t kAway = 900;
  nlohmann::json a = RunReported({"--script", script, "--seconds", "1", "--seed", "9", "--data-dir", caughtUp, "--now", At(kAway)});
  nlohmann::json b = RunReported({"--script", script, "--seconds", std::to_string(kAway + 1), "--seed", "9", "--data-dir", watched,
                          "--now", At(0)});
  ASSERT_EQ(a["away"]["ended"], "done");
  ASSERT_EQ(a["away"]["secondsPlayed"], static_cast<double>(kAway));
  EXPECT_GT(a["enemiesKilled"].get<int>(), 0);
  for (nlohmann::json* report : {&a, &b}) {
    for (const char* key : {"wallSeconds", "away", "saves"}) report->erase(key);
  }
  EXPECT_EQ(a, b);
  EXPECT_EQ(Progress(caughtUp), Progress(watched));
  EXPECT_FALSE(Progress(caughtUp).empty());
  for (const std::string& folder : {origin, caughtUp, watched}) fs::remove_all(folder);
  fs::remove(script);
}

}  // namespace
