/*
 * Boots the title scene in a real engine over a throwaway data folder and checks it by advancing
 * simulated time and reading the live objects. Whatever the title reads at start, the locale and
 * the saved settings, has to be in place before Boot, which registers both scenes, loads the title
 * and steps twice. From then on the tests reach the screen through its static instance and drive
 * it with RunFor, Step or a direct click. The language and sound suites add parameters to the same
 * fixture, while the camera test needs no engine and checks plain arithmetic.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/scene/MainScene.hpp"
#include "app/scene/TitleScene.hpp"
#include "gameflow/CameraResolution.hpp"
#include "gameflow/GameManager.hpp"
#include "gameflow/LoadingSceneUIController.hpp"
#include "gameflow/LoadingTrigger.hpp"
#include "persistence/GPGSManager.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SoundManager.hpp"

namespace {

namespace fs = std::filesystem;

// The title over the real main scene, on a device whose language the test picks.
struct TitleFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = fs::temp_directory_path() /
                  ("sealkeep_title_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // The platform query reads this through a captured this, so a test can change it up to the call
  // of Boot.
  std::string locale = "en_US.UTF-8";

  void SetUp() override {
    fs::remove_all(data);
    // A parameterised test's name contains a slash, as in
    // "BounceFollowsTheSavedSound/TenthVolume", so the path is two folders deep and its parent has
    // to be created as well.
    fs::create_directories(data);
  }
  void Boot() {
    // Names other than LANG come back as null, so the language of the machine running the test
    // cannot leak in through this lookup.
    auto query = std::make_unique<engine::DesktopPlatformQuery>(
        [this](const char* name) -> const char* { return std::string(name) == "LANG" ? locale.c_str() : nullptr; });
    query->PersistentDataPath(data);
    query->AssetsPath(SEALKEEP_SOURCE_ASSETS);
    engine.Services().Platform(std::move(query));
    engine::ShapeArt::BuildFolder(engine.Render(), fs::path(SEALKEEP_SOURCE_ASSETS) / "art" / "ui");
    engine.Audio().AddClip(engine::AudioClip("Title Boing", std::vector<float>(4410, 0.1f)));
    engine.scenes.Register(kTitleSceneName, [](engine::Scene& scene) { BuildTitleScene(scene, {}); });
    engine.scenes.Register(kMainSceneName, [](engine::Scene& scene) { BuildMainScene(scene); });
    engine.scenes.LoadScene(kTitleSceneName);
    engine.Step();
    engine.Step();
  }
  void TearDown() override {
    // These pointers are static and outlive the fixture's engine; left set, they would dangle into
    // the next test.
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
    LoadingSceneUIController::instance = nullptr;
    GPGSManager::instance = nullptr;
    fs::remove_all(data);
  }
  LoadingSceneUIController& screen() { return *LoadingSceneUIController::instance; }
  // Each call makes a new object on the same file, so a test sees what the title has saved, and
  // its own writes count only after Save.
  engine::KeyValueFile Settings() { return engine::KeyValueFile(data, "SettingData.qsv"); }
};

TEST_F(TitleFixture, BarFillsThenSignInEnablesStartWhichOpensTheMainScene) {
  Boot();
  ASSERT_NE(LoadingSceneUIController::instance, nullptr);
  engine.RunFor(2.0);
  EXPECT_EQ(screen().versionText->text, "V " + engine.Services().Platform().AppVersion());
  // At two seconds the 0.5 s fade is over and about 1.5 s of the 3.3 s final stretch have run, so
  // the fill must lie strictly between 0.7 and 1.
  EXPECT_GT(screen().progressBar->fillAmount, 0.7f);
  EXPECT_LT(screen().progressBar->fillAmount, 1.0f);
  EXPECT_FALSE(screen().startButton->interactable);
  EXPECT_TRUE(screen().startText->text.empty());
  // The fade takes 0.5 s and the last 30 % of the bar 3.3 s; the desktop sign-in fails, which
  // enables the button all the same.
  engine.RunFor(3.0);
  EXPECT_TRUE(screen().startButton->interactable);
  EXPECT_FALSE(GPGSManager::instance->GPGSLogin);
  EXPECT_EQ(screen().startText->text, "S T A R T");
  EXPECT_EQ(engine.scenes.ActiveScene()->name(), kTitleSceneName);
  screen().startButton->onClick.Invoke();
  engine.Step();
  engine.Step();
  EXPECT_EQ(engine.scenes.ActiveScene()->name(), kMainSceneName);
  // The loading screen outlives the title scene: its instance is still valid here, but its object
  // has been switched off.
  EXPECT_FALSE(screen().gameObject().activeSelf());
}

// While the bar fills its percentage stands over it; once the prompt is written the percentage
// goes and a plate comes up under the prompt.
TEST_F(TitleFixture, PercentFollowsTheBarThenGivesWayToThePromptPlate) {
  Boot();
  const engine::Text& percent = *screen().gameObject().Find("Percent")->GetComponent<engine::Text>();
  const engine::Image& plate = *screen().gameObject().Find("StartButton/PromptPlate")->GetComponent<engine::Image>();
  engine.RunFor(2.0);
  // The cast truncates, so a fill of 0.839 reads "83%" and "100%" appears only when the bar is
  // full.
  const int filled = static_cast<int>(screen().progressBar->fillAmount * 100);
  EXPECT_EQ(percent.text, std::to_string(filled) + "%");
  EXPECT_EQ(percent.color.a, 1.0f);
  EXPECT_EQ(plate.color.a, 0.0f);
  engine.RunFor(3.0);
  EXPECT_EQ(percent.text, "100%");
  EXPECT_EQ(percent.color.a, 0.0f);
  EXPECT_GE(plate.color.a, 0.6f);
}

struct LanguageCase {
  const char* name;
  const char* locale;
  const char* prompt;
  int32_t stored;
};

struct TitleLanguageTest : TitleFixture, ::testing::WithParamInterface<LanguageCase> {};

TEST_P(TitleLanguageTest, FirstStartWritesThePromptAndTheLanguage) {
  locale = GetParam().locale;
  Boot();
  // The tagline speaks the prompt's language from the first frame.
  const engine::GameObject* tagline = engine.scenes.ActiveScene()->Find("TitleCanvas/Tagline");
  ASSERT_NE(tagline, nullptr);
  // Compares two booleans, so one line checks both that the Korean tagline appears for Korean and
  // that it is absent otherwise.
  EXPECT_EQ(tagline->GetComponent<engine::Text>()->text.find("봉인") != std::string::npos, GetParam().stored == 1);
  EXPECT_EQ(screen().StartPrompt(), GetParam().prompt);
  // The fallback of -1 tells a key that was never written from a stored 0, which is English.
  EXPECT_EQ(Settings().Read("LANGUAGE", int32_t{-1}), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Devices, TitleLanguageTest,
                         ::testing::Values(LanguageCase{"Korean", "ko_KR.UTF-8", "시 작  하 기", 1},
                                           LanguageCase{"English", "en_GB.UTF-8", "S T A R T", 0},
                                           LanguageCase{"French", "fr_FR.UTF-8", "S T A R T", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The locale is still English here, so an empty prompt shows that the stored 7 is used as it
// stands and not replaced by the device's language.
TEST_F(TitleFixture, StoredLanguageOutsideTheTwoLeavesThePromptEmpty) {
  auto settings = Settings();
  settings.Write("LANGUAGE", int32_t{7});
  settings.Save();
  Boot();
  EXPECT_EQ(screen().StartPrompt(), "");
}

// With storeVolume false the key is left out of the file and volume is ignored. The decibels are
// the mixer level expected after the bounce.
struct BounceCase {
  const char* name;
  bool storeVolume;
  float volume;
  bool muted;
  bool sounds;
  float decibels;
};

struct BounceTest : TitleFixture, ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, BounceFollowsTheSavedSound) {
  const BounceCase& c = GetParam();
  auto settings = Settings();
  if (c.storeVolume) settings.Write("SFXVolume", c.volume);
  settings.Write("isMute", c.muted);
  settings.Save();
  Boot();
  // A marker no slider position yields, since full volume is 0 dB. If 3.0 is still there after the
  // bounce, nothing wrote to the mixer.
  engine.Audio().mixer.SetFloat("SFXVolume", 3.0f);
  engine.RunFor(0.3);
  EXPECT_EQ(engine.Audio().VoiceCount() > 0, c.sounds);
  float level = 0;
  engine.Audio().mixer.GetFloat("SFXVolume", level);
  EXPECT_NEAR(level, c.decibels, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BounceTest,
    ::testing::Values(BounceCase{"NoVolumeStored", false, 0, false, true, LoadingTrigger::DEFAULT_SFX_DB},
                      BounceCase{"MutedSliderStaysSilent", true, 0.0001f, false, false, 3.0f},
                      BounceCase{"TenthVolume", true, 0.1f, false, true, -20.0f},
                      BounceCase{"MasterMuted", true, 1.0f, true, false, 0.0f},
                      // A hand-edited file: the main scene's clamp to the slider holds here too.
                      BounceCase{"AboveTheSliderIsFullVolume", true, 4.0f, false, true, 0.0f},
                      BounceCase{"BelowTheSliderIsTheMutedPosition", true, 0.0f, false, false, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The rectangle is in fractions of the screen and the picture is 9:16, or 0.5625. A 1080 x 2340
// screen keeps its full width and about 0.82 of its height, with 0.09 left above and below; a 3:4
// tablet keeps its full height and 0.75 of its width, starting at x 0.125.
TEST(CameraResolution, FitsThePictureWithBarsOnTheLongSides) {
  const engine::Rect tall = CameraResolution::Fit(1080, 2340);  // 9:19.5
  EXPECT_FLOAT_EQ(tall.width, 1.0f);
  EXPECT_NEAR(tall.height, (1080.0f / 2340.0f) / 0.5625f, 1e-5);
  EXPECT_NEAR(tall.y, (1 - tall.height) / 2, 1e-6);
  const engine::Rect tablet = CameraResolution::Fit(1536, 2048);  // 3:4
  EXPECT_FLOAT_EQ(tablet.height, 1.0f);
  EXPECT_NEAR(tablet.width, 0.5625f / 0.75f, 1e-5);
  EXPECT_NEAR(tablet.x, (1 - tablet.width) / 2, 1e-6);
  const engine::Rect exact = CameraResolution::Fit(540, 960);
  EXPECT_FLOAT_EQ(exact.width, 1.0f);
  EXPECT_FLOAT_EQ(exact.height, 1.0f);
}

}  // namespace
