#include "app/GameApp.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Enums.hpp"
#include "platform/storage/KeyValueFile.hpp"

namespace {

// Per process, so that runs side by side (several checkouts on one machine) never share a folder.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "gameapp_" + std::to_string(::getpid()) + "_" + name;
}

std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

// The report is the last line of the output.
nlohmann::json ReportOf(const std::string& out) {
  const size_t end = out.find_last_not_of('\n');
  const size_t start = out.rfind('\n', end);
  return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1));
}

uint32_t PixelAt(SDL_Surface* surface, int x, int y) {
  return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0x00FFFFFFu;
}

SDL_Surface* LoadPicture(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return nullptr;
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  return picture;
}

/// A screenshot run on a fresh data folder whose settings file holds `language`.
std::string ShotInLanguage(const std::string& name, int language) {
  const std::filesystem::path data = TempPath(name);
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::KeyValueFile settings(data, "SettingData.qsv");
  settings.Write("LANGUAGE", language);
  EXPECT_TRUE(settings.Save());
  const std::string png = TempPath(name + ".png");
  EXPECT_EQ(RunGame({"--headless", "--seconds", "1", "--screenshot", png, "--data-dir", data.string()}), 0);
  EXPECT_TRUE(std::filesystem::exists(data / (language == 1 ? "Localized_KR.txt" : "Localized_EN.txt")));
  return png;
}

}  // namespace

// The acceptance runs of the executable, in process: a timed headless run reports its frames and
// game time; a square screenshot keeps the 9:16 picture between black side bars.
TEST(GameApp, HeadlessRunReportsFramesAndASquareScreenshotHasSideBars) {
  const std::string data = TempPath("data");
  const std::string png = TempPath("shot.png");
  std::filesystem::remove(png);

  ::testing::internal::CaptureStdout();
  const int status = RunGame({"--headless", "--seconds", "5", "--seed", "1", "--report", "--screenshot", png,
                              "--window", "1000x1000", "--data-dir", data});
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0);
  EXPECT_NE(out.find("\"frames\":300"), std::string::npos) << out;
  EXPECT_NE(out.find("\"gameTime\":5.0"), std::string::npos) << out;

  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  EXPECT_EQ(shot->w, 1000);
  EXPECT_EQ(shot->h, 1000);
  // 9:16 at 1000 high is 562.5 wide: bars of about 219 pixels each side.
  EXPECT_EQ(PixelAt(shot, 5, 500), 0u);
  EXPECT_EQ(PixelAt(shot, 994, 500), 0u);
  EXPECT_NE(PixelAt(shot, 500, 100), 0u);
  SDL_FreeSurface(shot);
}

TEST(GameApp, BadFlagsExitWithTwoAndAnUnwritableDataFolderWithOne) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame({"--seconds", "soon"}), 2);
  EXPECT_EQ(RunGame({"--headless"}), 2);
  const std::string blocker = TempPath("blocker");
  { std::FILE* f = std::fopen(blocker.c_str(), "w"); std::fclose(f); }
  EXPECT_EQ(RunGame({"--headless", "--seconds", "0", "--data-dir", blocker + "/inside"}), 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Usage"), std::string::npos);
}

TEST(GameApp, ListsPrintTheBankAndTheTextKeysOneALine) {
  const std::string data = TempPath("list_data");
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(RunGame({"--headless", "--list", "clips", "--data-dir", data}), 0);
  const std::string clips = ::testing::internal::GetCapturedStdout();
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(RunGame({"--headless", "--list", "texts", "--data-dir", data}), 0);
  const std::string texts = ::testing::internal::GetCapturedStdout();

  const std::set<std::string> clipNames = Lines(clips);
  const std::set<std::string> keys = Lines(texts);
  EXPECT_TRUE(clipNames.count("01") && clipNames.count("UI_Synth_02")) << clips;
  EXPECT_TRUE(keys.count("ok") && keys.count("skill_unlock")) << texts;
  EXPECT_EQ(texts.find(' '), std::string::npos) << "keys hold no spaces";
}

// The setting "LANGUAGE" 1 draws the frame in Korean: the tab labels' band differs from English.
TEST(GameApp, TheLanguageSettingChangesTheFramesTexts) {
  SDL_Surface* english = LoadPicture(ShotInLanguage("english", 0));
  SDL_Surface* korean = LoadPicture(ShotInLanguage("korean", 1));
  ASSERT_NE(english, nullptr);
  ASSERT_NE(korean, nullptr);
  int differing = 0;
  for (int y = 916; y < 936; ++y) {
    for (int x = 0; x < english->w; ++x) differing += PixelAt(english, x, y) != PixelAt(korean, x, y);
  }
  EXPECT_GT(differing, 100);
  SDL_FreeSurface(english);
  SDL_FreeSurface(korean);
}

// The level starts on its timeline (2 s of real time, then 3.6 s of game time), the first slime
// comes and the hero cuts it down before the level's last wave; the report counts it on level 1.
TEST(GameApp, AHeadlessRunReportsTheFirstWaveOfLevelOne) {
  const std::string data = TempPath("battle_data");
  std::filesystem::remove_all(data);
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(RunGame({"--headless", "--seconds", "8", "--seed", "3", "--report", "--data-dir", data}), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\"dungeonLevel\":1"), std::string::npos) << out;
  EXPECT_NE(out.find("\"levelsCleared\":0"), std::string::npos) << out;
  const nlohmann::json report = ReportOf(out);
  // The first enemy has come and the hero is hitting it; it takes minutes to fall.
  EXPECT_EQ(report["wavesSpawned"], 1) << out;
  EXPECT_EQ(report["enemiesSpawned"], 1) << out;
  EXPECT_EQ(report["enemiesKilled"], 0) << out;
  EXPECT_GT(report["damageDealt"].get<double>(), 0) << out;
  EXPECT_EQ(report["attributes"], (nlohmann::json{{"strength", 10}, {"dexterity", 10}, {"intelligence", 10}}));
  EXPECT_EQ(report["weapons"], (nlohmann::json{{"Sword", 1}, {"Bow", 1}, {"Staff", 1}}));
  EXPECT_EQ(report["armors"], (nlohmann::json{{"Plate", 1}, {"Leather", 1}, {"Cloth", 1}}));
  EXPECT_EQ(report["equippedWeapon"], "Sword");
  EXPECT_EQ(report["equippedArmor"], "Plate");
  EXPECT_EQ(report["purchases"], (nlohmann::json{{"attributes", 0}, {"equipment", 0}}));
  // Skills stay untouched unless asked for, so earlier runs stay the same.
  EXPECT_NE(out.find("\"skillUses\":{}"), std::string::npos) << out;
  EXPECT_NE(out.find("\"skillRefusals\":{}"), std::string::npos) << out;
  EXPECT_NE(out.find("\"manaSpent\":0"), std::string::npos) << out;
}

// A first-start hero with its sword and no upgrade wins the first level alone while the enemies
// hit back, and then stalls: in the same twenty minutes a hero that buys upgrades gets further.
TEST(GameApp, AFreshHeroWinsTheFirstLevelAndNeedsUpgradesToGoOn) {
  const auto run = [](const std::string& name, std::vector<std::string> extra) {
    const std::string data = TempPath(name);
    std::filesystem::remove_all(data);
    std::vector<std::string> args{"--headless", "--seconds", "1200", "--seed", "1", "--report", "--data-dir", data};
    args.insert(args.end(), extra.begin(), extra.end());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunGame(args), 0);
    return ReportOf(::testing::internal::GetCapturedStdout());
  };
  const nlohmann::json alone = run("opening_alone", {});
  EXPECT_GE(alone["levelsCleared"].get<int>(), 1) << alone;
  // The weak enemies of the opening fall quickly, but an untouched hero stalls before the full ones.
  EXPECT_LE(alone["dungeonLevel"].get<int>(), 10) << alone;
  EXPECT_GT(alone["heroAttacks"]["sword"].get<int>(), 0) << alone;
  EXPECT_EQ(alone["heroAttacks"]["bow"].get<int>(), 0) << alone;
  EXPECT_GT(alone["damageTaken"].get<int>(), 0) << alone;
  EXPECT_GT(alone["damageDealt"].get<double>(), 0) << alone;

  const nlohmann::json upgraded = run("opening_upgraded", {"--autoplay"});
  EXPECT_GT(upgraded["levelsCleared"].get<int>(), alone["levelsCleared"].get<int>()) << upgraded;
}

TEST(GameApp, AStartLevelPutsAFreshGameOnThatLevelWithinTheTable) {
  const std::string data = TempPath("start_level_data");
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(RunGame({"--headless", "--seconds", "3", "--start-level", "60", "--report", "--data-dir", data}), 0);
  EXPECT_EQ(ReportOf(::testing::internal::GetCapturedStdout())["dungeonLevel"], 60);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame({"--headless", "--seconds", "1", "--start-level", "101", "--data-dir", data}), 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("1 to 100"), std::string::npos);
}

// On the last level a fresh hero falls within five minutes. Declining the offer costs levels; a
// watched video revives without a penalty and pays 5 seal stones on top of the daily gift's 10.
TEST(GameApp, TheDeathOfferIsAnsweredAsTheCommandLineSays) {
  const auto run = [](const std::string& answer) {
    const std::string data = TempPath("death_" + answer);
    std::filesystem::remove_all(data);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunGame({"--headless", "--seconds", "300", "--seed", "2", "--start-level", "100", "--on-death", answer,
                       "--report", "--data-dir", data}),
              0);
    return ReportOf(::testing::internal::GetCapturedStdout());
  };
  const nlohmann::json declined = run("decline");
  EXPECT_GE(declined["deaths"].get<int>(), 1) << declined;
  EXPECT_EQ(declined["revivals"]["penalty"], declined["deaths"]) << declined;
  EXPECT_LT(declined["dungeonLevel"].get<int>(), 100) << declined;

  const nlohmann::json watched = run("ad-finished");
  const int deaths = watched["deaths"].get<int>();
  EXPECT_GE(deaths, 1) << watched;
  EXPECT_EQ(watched["revivals"]["noPenalty"].get<int>(), deaths) << watched;
  EXPECT_EQ(watched["adsFinished"].get<int>(), deaths) << watched;
  EXPECT_EQ(watched["dungeonLevel"], 100) << watched;
  EXPECT_EQ(watched["inventory"][std::to_string(ToInt(ItemIndex::SealStone))].get<int>(), 10 + 5 * deaths) << watched;
}

// A picture that cannot be written is a failed run, and a device given as the file stays a device.
TEST(GameApp, AScreenshotThatCannotBeWrittenFailsTheRun) {
  const std::string data = TempPath("unwritable-shot");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame({"--headless", "--seconds", "0", "--screenshot", "/dev/full", "--data-dir", data}), 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot write the screenshot /dev/full"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  std::filesystem::remove_all(data);
}

// The headless player fills the open slots of a first start (a main and a support slot) through
// their popups and then uses both skills, paying mana for them.
TEST(GameApp, SkillsAutoEquipsTheOpenSlotsAndUsesTheirSkills) {
  const std::string data = TempPath("skills_auto_data");
  std::filesystem::remove_all(data);
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(RunGame({"--headless", "--seconds", "40", "--seed", "3", "--skills", "auto", "--report", "--data-dir", data}),
            0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const nlohmann::json report = ReportOf(out);
  EXPECT_EQ(report["skillSlots"], (nlohmann::json{{"0", 801}, {"4", 800}})) << out;
  EXPECT_GT(report["skillUses"].value("801", 0), 0) << out;
  EXPECT_GT(report["skillUses"].value("800", 0), 0) << out;
  EXPECT_GT(report["manaSpent"].get<int>(), 0) << out;
}
