/*
 * Starts the main scene on an empty data folder and checks that finished first steps are
 * remembered in the settings file and can be brought back from the settings window. The fixture
 * prepares assets, art and the scene's builder, and a test then calls Start to load the scene and
 * get the guide. Anything meant to be found at start must be written before that call.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/scene/MainScene.hpp"
#include "app/screens/SettingsWindowLayout.hpp"
#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Button.hpp"
#include "presentation/FirstStepsGuide.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SettingsWindowController.hpp"
#include "presentation/SoundManager.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace {

namespace fs = std::filesystem;

// The main scene on a first start, with its first steps.
struct FirstStepsFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_firststeps");
  SettingsWindowLayout window;

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    engine::ShapeArt::BuildFolder(engine.Render(), fs::path(SEALKEEP_SOURCE_ASSETS) / "art" / "ui");
    // The builder runs when the scene is loaded, so `window` is empty until Start has been called.
    // It captures the fixture, which outlives the engine it holds.
    engine.scenes.Register(kMainSceneName, [this](engine::Scene& scene) {
      MainSceneContent content;
      content.onSettingsWindow = [this](const SettingsWindowLayout& built) { window = built; };
      BuildMainScene(scene, content);
    });
  }
  void TearDown() override {
    // The static pointers are cleared because the objects behind them go away with the engine, and
    // the next test brings its own.
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
    fs::remove_all(data);
  }
  FirstStepsGuide& Start() {
    testsupport::LoadAndStart(engine, kMainSceneName);
    engine.Step();
    engine::GameObject* holder = engine.scenes.ActiveScene()->Find("MainCanvas/FirstSteps");
    return *holder->GetComponent<FirstStepsGuide>();
  }
  // Opens the file anew on each call, so it tells what has been saved and not what the guide holds
  // in memory. No entry reads as 0, no step done.
  uint32_t Stored() const {
    const engine::KeyValueFile settings(data, SettingsWindowController::SETTING_FILE);
    return static_cast<uint32_t>(settings.Read(FirstStepsGuide::DONE_KEY, 0));
  }
};

TEST_F(FirstStepsFixture, ADismissedStepIsKeptInTheSettingsAndTheSettingsBringItBack) {
  FirstStepsGuide& guide = Start();
  ASSERT_EQ(guide.Shown(), 0);
  EXPECT_TRUE(guide.line->ActiveInHierarchy());
  guide.DismissShown();
  EXPECT_TRUE(guide.Finished(0));
  // Each step has one bit of the stored number; step 0 is the lowest.
  EXPECT_EQ(Stored() & 1u, 1u);
  engine.Step();
  EXPECT_NE(guide.Shown(), 0);

  window.firstStepsButton->onClick.Invoke();
  EXPECT_EQ(Stored(), 0u);
  engine.Step();
  EXPECT_EQ(guide.Shown(), 0);
}

TEST_F(FirstStepsFixture, AFinishedStepStaysAwayOnTheNextStart) {
  {
    engine::KeyValueFile settings(data, SettingsWindowController::SETTING_FILE);
    // A 1 sets the bit of step 0 alone. It is saved before the scene is loaded.
    settings.Write(FirstStepsGuide::DONE_KEY, 1);
    settings.Save();
  }
  FirstStepsGuide& guide = Start();
  EXPECT_TRUE(guide.Finished(0));
  EXPECT_NE(guide.Shown(), 0);
}

}  // namespace
