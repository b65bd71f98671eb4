/*
 * Checks how the desktop platform finds its language, data folder and assets, and how the engine
 * passes on service answers and a request to quit. The environment comes in as a lookup function,
 * so a table of variables can take the place of the real one. Tests that need files create a fresh
 * temporary folder and remove it at the end. The service tests install providers in an Engine,
 * call them and step the engine, because the answers come with a frame and not from the call.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <optional>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/FolderCloudSavedGames.hpp"
#include "platform/services/LocalRewardedVideo.hpp"
#include "platform/services/Services.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct QuitProbe : Component {
  // Counter owned by the test. It must be set before the quit, since the callback writes through
  // it without a check.
  int* heard = nullptr;
  void OnApplicationQuit() override { ++*heard; }
};

}  // namespace

TEST(DesktopPlatformQuery, LanguageComesFromTheFirstLocaleVariableSet) {
  using Env = std::map<std::string, std::string>;
  // The cases fix the order: LANGUAGE wins over LC_ALL, and both LC_ALL and LC_MESSAGES win over
  // LANG. No variable at all, C and POSIX mean English, while a language the game does not know is
  // Other.
  const struct {
    Env env;
    SystemLanguage expected;
  } cases[] = {
      {{}, SystemLanguage::English},
      {{{"LANG", "ko_KR.UTF-8"}}, SystemLanguage::Korean},
      {{{"LANG", "de_DE.UTF-8"}}, SystemLanguage::Other},
      {{{"LANG", "C.UTF-8"}}, SystemLanguage::English},
      {{{"LANG", "POSIX"}}, SystemLanguage::English},
      {{{"LC_ALL", "ko_KR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, SystemLanguage::Korean},
      {{{"LC_ALL", ""}, {"LANG", "ko_KR"}}, SystemLanguage::Korean},  // set but empty counts as unset
      {{{"LANGUAGE", "ko:en"}, {"LC_ALL", "en_US"}}, SystemLanguage::Korean},
      {{{"LANGUAGE", "fr:ko"}}, SystemLanguage::Other},  // only the first entry decides
      {{{"LC_MESSAGES", "en_GB"}, {"LANG", "ko_KR"}}, SystemLanguage::English},
  };
  for (const auto& c : cases) {
    // Answers as getenv does: null for a variable that is not set, and an empty string for one
    // that is set but empty. The text belongs to the case, which outlives the query.
    const auto lookup = [&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(DesktopPlatformQuery(lookup).Language(), c.expected) << testing::PrintToString(c.env);
  }
}

TEST(DesktopPlatformQuery, DataFolderFollowsTheUserFolderConventions) {
  using Env = std::map<std::string, std::string>;
  // XDG_DATA_HOME counts only as an absolute path; a relative one falls back to HOME. With HOME
  // empty or missing too, the result is a relative folder, which lands in the working directory.
  const struct {
    Env env;
    fs::path expected;
  } cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/mina"}}, "/data/Game"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/mina"}}, "/home/mina/.local/share/Game"},
      {{{"HOME", "/home/mina"}}, "/home/mina/.local/share/Game"},
      {{{"HOME", ""}}, "Game"},
      {{}, "Game"},
  };
  for (const auto& c : cases) {
    const auto lookup = [&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(DesktopPlatformQuery::DataPathFor("Game", lookup), c.expected) << testing::PrintToString(c.env);
  }
}

TEST(DesktopPlatformQuery, ReadsPackagedAssetsButNothingOutsideTheirFolder) {
  LogCapture log;
  std::string pattern = (fs::temp_directory_path() / "assets-XXXXXX").string();
  // mkdtemp writes the final name over the six X's, so it needs the string's own writable buffer.
  const fs::path root = mkdtemp(pattern.data());
  fs::create_directories(root / "assets" / "Text");
  // The unnamed stream closes at the end of the statement, so the text is on disk before it is
  // read.
  std::ofstream(root / "assets" / "Text" / "Localized_KR.txt") << "{\"items\": []}";
  // Lies beside the assets folder, so two of the bad paths below lead to a file that exists; they
  // must be refused for where they point, not because nothing is there.
  std::ofstream(root / "secret") << "no";

  DesktopPlatformQuery platform;
  std::string out;
  platform.AssetsPath("");
  EXPECT_FALSE(platform.ReadAsset("Text/Localized_KR.txt", out)) << "no assets folder set";
  platform.AssetsPath(root / "assets");
  ASSERT_TRUE(platform.ReadAsset("Text/Localized_KR.txt", out));
  EXPECT_EQ(out, "{\"items\": []}");
  for (const char* bad : {"../secret", "Text/../../secret", "/etc/passwd", "Text/missing.txt", ""}) {
    out = "untouched";
    EXPECT_FALSE(platform.ReadAsset(bad, out)) << bad;
  }
  // One error for the read without a folder and one for each of the five bad paths.
  EXPECT_EQ(log.Count(LogLevel::Error), 6);
  EXPECT_FALSE(platform.AppVersion().empty());
  fs::remove_all(root);
}

// A build run in place, a copy with its assets beside it, and an installed prefix that was moved.
TEST(DesktopPlatformQuery, AssetsAreFoundFromTheExecutablesFolder) {
  std::string pattern = (fs::temp_directory_path() / "prefix-XXXXXX").string();
  const fs::path root = mkdtemp(pattern.data());
  fs::create_directories(root / "moved" / "bin");
  fs::create_directories(root / "moved" / "share" / "game");
  fs::create_directories(root / "copy" / "assets");
  // Must not be chosen: from the copy folder, ../share/game leads to a folder directly under the
  // root, which was never made.
  fs::create_directories(root / "copy" / "share" / "game");
  fs::create_directories(root / "bare");
  // Relative to the executable's folder, so an installed tree still fits together after it is
  // moved as a whole.
  const fs::path installed = fs::path("..") / "share" / "game";
  const struct {
    fs::path executable;
    fs::path installed;
    fs::path expected;
  } cases[] = {
      {root / "moved" / "bin" / "game", installed, root / "moved" / "share" / "game"},
      {root / "copy" / "game", installed, root / "copy" / "assets"},
      {root / "bare" / "game", installed, "/source/assets"},
      {root / "moved" / "bin" / "game", "", "/source/assets"},
      {"", installed, "/source/assets"},
  };
  for (const auto& c : cases) {
    // Paths compare part by part, so the result has to come back without the "..":
    // moved/bin/../share/game would not equal moved/share/game. The last argument is the fallback
    // when the executable or the installed path is empty, or when neither place has a folder.
    EXPECT_EQ(DesktopPlatformQuery::AssetsPathFor(c.executable, c.installed, "/source/assets"), c.expected)
        << c.executable << " with " << c.installed;
  }
  fs::remove_all(root);
}

// The engine frame delivers service answers; the asking call never does.
TEST(Services, AnswersArriveOnTheEngineFrameAfterTheCall) {
  LogCapture log;
  std::string pattern = (fs::temp_directory_path() / "svc-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  Engine engine;
  engine.Services().Cloud(std::make_unique<FolderCloudSavedGames>(FolderCloudSavedGames::Settings{folder, "id", "n"}));
  LocalRewardedVideo::Settings quick;
  quick.loadSeconds = 0.05f;
  engine.Services().RewardedVideo(std::make_unique<LocalRewardedVideo>(quick));

  // Stays empty until an answer comes, which tells no answer yet from a refused sign-in.
  std::optional<bool> signedIn;
  bool initialized = false;
  engine.Services().Cloud().Authenticate([&](bool ok, const std::string&, const std::string&) { signedIn = ok; });
  RewardedVideoListener listener;
  listener.initializationComplete = [&] { initialized = true; };
  engine.Services().RewardedVideo().Initialize("game", true, listener);
  EXPECT_FALSE(signedIn);
  EXPECT_FALSE(initialized);
  engine.Step();
  EXPECT_EQ(signedIn, true);
  EXPECT_TRUE(initialized);
  // Initialized is not yet loaded: one frame is shorter than the 0.05 s that loading takes.
  EXPECT_FALSE(engine.Services().RewardedVideo().IsReady("rewardedVideo"));
  engine.time.timeScale = 0;  // loading runs on real time, so a paused game still loads
  engine.RunFor(0.1);
  EXPECT_TRUE(engine.Services().RewardedVideo().IsReady("rewardedVideo"));

  // A null provider is refused and the working one stays.
  engine.Services().Cloud(nullptr);
  EXPECT_TRUE(engine.Services().Cloud().IsAuthenticated());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
  fs::remove_all(folder);
}

TEST(Services, QuitAsksTheEngineOnceAndComponentsHearIt) {
  Engine engine;
  engine.scenes.Register("test", [](Scene&) {});
  engine.scenes.LoadScene("test");
  engine.Step();
  int heard = 0;
  engine.scenes.ActiveScene()->CreateObject("probe").AddComponent<QuitProbe>().heard = &heard;
  engine.Step();
  EXPECT_FALSE(engine.QuitRequested());
  engine.Services().AppQuit().Quit();
  engine.Services().AppQuit().Quit();
  EXPECT_TRUE(engine.QuitRequested());
  // Two requests, one callback, and no step in between: the components hear it during the first
  // Quit call.
  EXPECT_EQ(heard, 1);
}
