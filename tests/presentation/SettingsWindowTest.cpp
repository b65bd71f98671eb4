/*
 * Runs the settings window inside the full main scene and checks volume, language, credits and
 * colour-blind behaviour. The tests act on the window's sliders, toggles and buttons, then read
 * the result from the controller, the sound and localization managers, or the settings file on
 * disk. The scene builder hands over the window's layout through a callback, so the layout is
 * usable only once the scene has been loaded. A derived fixture adds the credits figures'
 * animations before that scene is built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/scene/MainScene.hpp"
#include "app/screens/SettingsWindowLayout.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "gameflow/GameManager.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SettingsWindowController.hpp"
#include "presentation/SoundManager.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace {

namespace fs = std::filesystem;

// The main scene's settings window on the packaged art and texts, the window open.
struct SettingsWindowFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_settings");
  SettingsWindowLayout window;
  // Counts text changes announced after the setup has subscribed, so the load done while the scene
  // starts is not included.
  int tableLoads = 0;

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    engine::ShapeArt::BuildFolder(engine.Render(), fs::path(SEALKEEP_SOURCE_ASSETS) / "art" / "ui");
    // The callback has to be in place before the scene is built, since it is what fills the window
    // member that the rest of the setup and every test rely on.
    engine.scenes.Register(kMainSceneName, [this](engine::Scene& scene) {
      MainSceneContent content;
      content.onSettingsWindow = [this](const SettingsWindowLayout& built) { window = built; };
      BuildMainScene(scene, content);
    });
    testsupport::LoadAndStart(engine, kMainSceneName);
    LocalizationManager::instance->changeTextDelegateChain.Subscribe([this] { ++tableLoads; });
    window.view->Show(false);
    engine.Step();
  }
  // Clears the static pointers to objects that die with this engine, and removes the folder so
  // that settings saved by one test cannot reach another.
  void TearDown() override {
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
    fs::remove_all(data);
  }
  SettingsWindowController& controller() { return *window.controller; }
};

// Muting remembers the volume: 0.6 drops to the minimum and comes back as 0.6. If the slider
// itself was moved to the minimum, there is no audible value to return to, so the toggle goes to
// the default and not to the earlier 0.6.
TEST_F(SettingsWindowFixture, MutingTheMusicRestoresItsValueOrTheDefaultAfterTheMinimum) {
  window.bgmSlider->value(0.6f);
  window.bgmToggle->onClick.Invoke();
  EXPECT_EQ(window.bgmSlider->value(), SoundManager::MIN_VOL);
  EXPECT_EQ(controller().bgmVolumeToggleImg->sprite, controller().volumeOffIcon);
  EXPECT_EQ(controller().bgmFillImg->sprite, controller().blackFillSprite);
  window.bgmToggle->onClick.Invoke();
  EXPECT_FLOAT_EQ(window.bgmSlider->value(), 0.6f);
  EXPECT_EQ(controller().bgmFillImg->sprite, controller().greenFillSprite);

  window.bgmSlider->value(SoundManager::MIN_VOL);
  // The icon follows the slider's value too, not just presses of the toggle.
  EXPECT_EQ(controller().bgmVolumeToggleImg->sprite, controller().volumeOffIcon);
  window.bgmToggle->onClick.Invoke();
  EXPECT_FLOAT_EQ(window.bgmSlider->value(), SoundManager::DEFAULT_VOL);
  EXPECT_EQ(controller().bgmVolumeToggleImg->sprite, controller().volumeOnIcon);
}

TEST_F(SettingsWindowFixture, MasterToggleMutesEveryIconAndBack) {
  window.masterToggle->onClick.Invoke();
  EXPECT_TRUE(SoundManager::instance->masterIsMute);
  // Iterates over the addresses of the controller's members, which avoids copying the references
  // themselves.
  for (auto* icon : {&controller().masterVolumeToggleImg, &controller().bgmVolumeToggleImg,
                     &controller().sfxVolumeToggleImg}) {
    EXPECT_EQ((*icon)->sprite, controller().volumeOffIcon);
  }
  window.masterToggle->onClick.Invoke();
  EXPECT_FALSE(SoundManager::instance->masterIsMute);
  EXPECT_EQ(controller().masterVolumeToggleImg->sprite, controller().volumeOnIcon);
}

// Choosing the language already in use must do nothing, whether it comes from the toggle or from a
// direct LanguageChange call. Three requests for Korean therefore give one table load and one
// change notice.
TEST_F(SettingsWindowFixture, KoreanTogglePressedTwiceReloadsOnce) {
  ASSERT_EQ(LocalizationManager::instance->selectedLanguage, Language::English);
  EXPECT_TRUE(window.englishToggle->isOn());
  int changes = 0;
  controller().languageChangeDelegateChain.Subscribe([&] { ++changes; });
  window.koreanToggle->isOn(true);
  EXPECT_EQ(LocalizationManager::instance->selectedLanguage, Language::Korean);
  EXPECT_EQ(LocalizationManager::instance->GetLocalizedValue("settings_close"), "닫기");
  // Nobody switches the English toggle off here; selecting Korean does that.
  EXPECT_FALSE(window.englishToggle->isOn());
  window.koreanToggle->isOn(true);
  controller().LanguageChange(ToInt(Language::Korean));
  EXPECT_EQ(tableLoads, 1);
  EXPECT_EQ(changes, 1);
  // Written at the next save, not at once.
  EXPECT_FALSE(engine::KeyValueFile(data, "SettingData.qsv").Read("LANGUAGE", int32_t{0}) == 1);
  controller().SaveLanguageSetting();
  // The fallback for a missing key is 0, so reading 1 proves that the value was written.
  EXPECT_EQ(engine::KeyValueFile(data, "SettingData.qsv").Read("LANGUAGE", int32_t{0}), 1);
}

// Closes the credits while their opening animation is still running and checks that each moved
// piece returns to its exact starting value, so a later opening begins from the same state.
TEST_F(SettingsWindowFixture, ClosingTheCreditsMidTweenPutsTheShowBack) {
  engine::RectTransform& note = *controller().noteImgR.Get();
  const float noteX = note.anchoredPosition.x;
  window.creditsButton->onClick.Invoke();
  EXPECT_TRUE(controller().creditIsOn);
  // Late enough for the licence panel to be opaque, with the note already raised and the
  // background still shrunk.
  engine.RunFor(0.7);
  EXPECT_FLOAT_EQ(controller().licenseCanvasGroup->alpha, 1.0f);
  EXPECT_GT(note.anchoredPosition.y, 0.0f);
  EXPECT_LT(controller().bgImgA->gameObject().transform.localScale.x, 1.0f);

  window.creditsCover->onClick.Invoke();
  EXPECT_FALSE(controller().creditIsOn);
  // Input is released at the press, before the panel has faded out, so the closing credits do not
  // block clicks on what lies behind them.
  EXPECT_FALSE(controller().licenseCanvasGroup->blocksRaycasts);
  engine.RunFor(0.6);
  EXPECT_EQ(note.anchoredPosition.y, 0.0f);
  EXPECT_EQ(note.anchoredPosition.x, noteX);
  EXPECT_EQ(controller().bgImgA->gameObject().transform.localScale.x, 1.0f);
  EXPECT_EQ(controller().bgImgB->gameObject().transform.localScale.y, 1.0f);
  EXPECT_EQ(controller().licenseCanvasGroup->alpha, 0.0f);
  EXPECT_EQ(controller().characterSprite->color.a, 0.0f);
}

// The same window with the credits figures' authored loops and stand-ins for their pictures.
struct CreditFiguresFixture : SettingsWindowFixture {
  void SetUp() override {
    // Clips and sprites are loaded before the base setup because that builds the scene whose
    // animators use them. If loading fails, the assertion leaves this function and the test body
    // does not run.
    ASSERT_TRUE(engine.Animation().library.LoadDirectory(fs::path(SEALKEEP_SOURCE_ASSETS) / "animation" / "ui"));
    // Adds a picture-less sprite for every name the clips mention but the renderer lacks, so that
    // the frame on display can be told by its name.
    for (const std::string& name : engine.Animation().library.MissingSprites(engine.Render())) {
      engine.Render().AddSprite(engine::Sprite{name, nullptr, {}, {}, 100});
    }
    SettingsWindowFixture::SetUp();
  }
  // Returns an empty string while the figure has no sprite, so callers can compare names without
  // checking first.
  std::string Shown(const engine::WeakRef<engine::Image>& figure) const {
    return figure->sprite ? figure->sprite->name : "";
  }
};

TEST_F(CreditFiguresFixture, FiguresLoopWhileTheCreditsAreOpenAndStartOverAfterAClose) {
  window.creditsButton->onClick.Invoke();
  std::set<std::string> heroFrames, enemyFrames;
  // Sets keep each frame name once, so their sizes count the distinct pictures shown during the 60
  // steps.
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step();
    heroFrames.insert(Shown(controller().characterSprite));
    enemyFrames.insert(Shown(controller().enemySprite));
  }
  EXPECT_EQ(heroFrames.size(), 4u);
  EXPECT_GE(enemyFrames.size(), 3u);
  const std::string firstHeroFrame = *heroFrames.begin();  // "..._0" sorts first

  engine.RunFor(0.4);  // mid-loop, away from the first frame
  // Without this guard the final check could pass by chance, with the figure simply still standing
  // on its first frame.
  ASSERT_NE(Shown(controller().characterSprite), firstHeroFrame);
  window.creditsCover->onClick.Invoke();
  EXPECT_FALSE(controller().characterAnimator->enabled());
  EXPECT_FALSE(controller().enemyAnimator->enabled());
  // Lets the closing run its course. One step after reopening, the figure must be on its first
  // frame again, which shows that the loop restarts and does not resume where it stopped.
  engine.RunFor(0.6);
  window.creditsButton->onClick.Invoke();
  engine.Step();
  EXPECT_EQ(Shown(controller().characterSprite), firstHeroFrame);
}

// Unlike the language, this setting reaches the file as soon as the toggle changes, with no
// separate save call. The read falls back to false, so true can only come from the file.
TEST_F(SettingsWindowFixture, ColourBlindAidIsKeptInTheSettingsFile) {
  bool told = false;
  controller().colorBlindAidChanged.Subscribe([&](bool on) { told = on; });
  window.colorBlindToggle->isOn(true);
  EXPECT_TRUE(told);
  EXPECT_TRUE(engine::KeyValueFile(data, "SettingData.qsv").Read(SettingsWindowController::COLOR_BLIND_AID_KEY, false));
}

}  // namespace
