/*
 * Checks the pop-up that GameManager raises over the main scene, once for the daily gift and once
 * for the quit question. The fixture starts the scene with a fresh data folder, so each test sees
 * a first start. Popup, Controller and Title go through GameManager's static instance, so they can
 * be used only after the scene has started. Tests let time pass, tap a button and then read the
 * pop-up or the engine's quit request.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/scene/MainScene.hpp"
#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/LocalizedText.hpp"
#include "presentation/SoundManager.hpp"
#include "presentation/SystemPopupController.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace fs = std::filesystem;

namespace {

// The main scene on the packaged interface art and texts, on a first start.
struct MainSceneGameManagerFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_main_gm");

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    engine::ShapeArt::BuildFolder(engine.Render(), fs::path(SEALKEEP_SOURCE_ASSETS) / "art" / "ui");
    // The builder is registered before LoadAndStart, which finds the scene by this name.
    engine.scenes.Register(kMainSceneName, [](engine::Scene& scene) { BuildMainScene(scene); });
    testsupport::LoadAndStart(engine, kMainSceneName);
  }
  void TearDown() override {
    fs::remove_all(data);
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
  }

  engine::PopupView& Popup() { return *GameManager::instance->systemPopup.Get(); }
  SystemPopupController& Controller() { return *GameManager::instance->systemPopupController.Get(); }
  std::string Title() { return Controller().titleLT->textElement->text; }
  // Waits out the show animation, then taps the button's centre.
  void Tap(engine::Button& button) {
    engine.RunFor(0.5);
    // The tap is sent as pointer events at the button's place on the canvas instead of calling its
    // handler, so the layout is tested along with the button.
    const engine::Rect r = engine::RectTransform::Of(button.gameObject()).CanvasRect();
    const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    engine.Ui().SendPointer(engine::PointerEvent::Type::Down, centre);
    engine.Ui().SendPointer(engine::PointerEvent::Type::Up, centre);
    engine.Step();
  }
};

TEST_F(MainSceneGameManagerFixture, FirstStartShowsTheDailyGiftAfterTwoSeconds) {
  ASSERT_NE(GameManager::instance, nullptr);
  EXPECT_FALSE(GameManager::instance->gameData.LastExeDate.empty());
  EXPECT_FALSE(Popup().isVisible());
  // Just past the two seconds, while the check before it shows that the pop-up was not up from the
  // start.
  engine.RunFor(2.1);
  ASSERT_TRUE(Popup().isVisible());
  EXPECT_EQ(Title(), LocalizationManager::instance->GetLocalizedValue("syspop_title_firstexe"));

  Tap(*Controller().centerButton.Get());
  engine.RunFor(0.5);
  EXPECT_FALSE(Popup().isVisible());
}

TEST_F(MainSceneGameManagerFixture, EscapeAsksToQuitAndYesEndsTheRun) {
  engine.input.PushBackKey();
  engine.Step();
  ASSERT_TRUE(Popup().isVisible());
  EXPECT_EQ(Title(), LocalizationManager::instance->GetLocalizedValue("syspop_title_quit"));

  Tap(*Controller().leftButton.Get());
  // Yes does not end the run at once: the request is still absent right after the tap and must
  // have come 1.1 s later.
  EXPECT_FALSE(engine.QuitRequested());
  engine.RunFor(1.1);
  EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
