/*
 * Drives the main scene's Escape, keyboard and pad handling with queued input and simulated time.
 * The fixture loads the whole scene, finds the canvas and the DesktopControls component, and takes
 * the daily gift, so a test begins with no window open. Tests feed input through Key, Press or the
 * pad queue and then compare the top window, the quit question or the focused widget. GameManager,
 * LocalizationManager and SoundManager are reached through static instance pointers, which the
 * teardown clears so that the next test does not inherit them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/content/ContentLoader.hpp"
#include "app/scene/DesktopControls.hpp"
#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/UiSystem.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SoundManager.hpp"
#include "skills/SkillSettingSlotController.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace fs = std::filesystem;

namespace {

// The whole main scene on the packaged content, the daily gift taken, no window open.
struct DesktopControlsFixture : ::testing::Test {
  engine::Engine engine;
  std::unique_ptr<ContentLoader> content;
  fs::path data = testsupport::FreshDataFolder("sealkeep_controls");
  // Both pointers are borrowed from the loaded scene and are filled in by SetUp.
  engine::GameObject* canvas = nullptr;
  DesktopControls* controls = nullptr;

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    testsupport::LoadMainScene(engine, content);
    // A fatal assertion inside a helper only leaves that helper, so this wrapper is what stops
    // SetUp from going on with a null canvas.
    ASSERT_NO_FATAL_FAILURE(testsupport::FindMainCanvas(engine, canvas));
    controls = engine.scenes.ActiveScene()->Find("DesktopControls")->GetComponent<DesktopControls>();
    ASSERT_NE(controls, nullptr);
    // The gift opens about two seconds after the start, so a Return sent earlier would come before
    // it.
    engine.RunFor(2.5);
    Key("Return");  // the daily gift
    engine.RunFor(0.5);
    ASSERT_EQ(Top(), "");
  }
  void TearDown() override {
    fs::remove_all(data);
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
  }

  // Press and release are queued before the single Step, so both fall into one frame. Escape also
  // goes in as the back key, which is a separate queue call.
  void Key(const std::string& name) {
    if (name == "Escape") engine.input.PushBackKey();
    engine.input.PushKey({name, true});
    engine.input.PushKey({name, false});
    engine.Step();
  }
  void Press(const std::string& path) {
    engine.Ui().Tap(testsupport::FindPart(*canvas, path));
    engine.RunFor(0.5);
  }
  // No open window gives an empty string, so comparing with "" asks whether everything is closed.
  std::string Top() const {
    const engine::GameObject* top = controls->TopWindow();
    return top != nullptr ? top->name : "";
  }
  bool QuitQuestion() const { return GameManager::instance->systemPopup.Get()->isVisible(); }
};

}  // namespace

// Every window Escape knows: opened as a player opens it, it is the top one, and Escape closes
// it with the button its table names, without asking whether to quit.
TEST_F(DesktopControlsFixture, EscapeClosesEachWindowItKnowsAndAsksNothing) {
  // Each row holds the name expected on top, the way to open it, and what one Escape must leave on
  // top. CreditCover is opened from the settings, so closing it uncovers SettingsWindow instead of
  // nothing.
  const struct {
    const char* name;
    std::function<void(DesktopControlsFixture&)> open;
    const char* underneath;
  } kWindows[] = {
      {"SettingsWindow", [](auto& f) { f.Press("TopBar/SettingsButton"); }, ""},
      {"CreditCover",
       [](auto& f) {
         f.Press("TopBar/SettingsButton");
         f.Press("Settings/SettingsWindow/Window/CreditsButton");
       },
       "SettingsWindow"},
      {"ItemBagWindow", [](auto& f) { f.Press("TopBar/ItemBagButton"); }, ""},
      {"GuideWindow", [](auto& f) { f.Press("TopBar/GuideButton"); }, ""},
      {"SealStoneDrawer", [](auto& f) { f.Press("TopBar/SealStone/SealStoneDrawerButton"); }, ""},
      {"CharacterInfoWindow",
       [](auto& f) {
         f.Key("F2");
         f.Press("Screens/UpgradeScreen/StatsPage/InfoButton");
       },
       ""},
      {"MainSkillSettingPopup",
       [](auto& f) {
         const auto slots = f.canvas->template GetComponentsInChildren<SkillSettingSlotController>(true);
         // A failed assertion here returns from the lambda only; the check of Top() after the call
         // to open then ends the test.
         ASSERT_EQ(slots.size(), 1u);
         slots.front()->OpenSkillSettingPopup(0);
         f.engine.RunFor(0.5);
       },
       ""},
      {"SealStonePopup",
       [](auto& f) {
         GameManager::instance->SealStonePopupBuyOpen("sspop_btn_unlock", 10, [](int) {});
         f.engine.RunFor(0.5);
       },
       ""},
      {"AdsPopup",
       [](auto& f) {
         GameManager::instance->AdsPopupOpen("adpop_title_death", "adpop_message_death", "adpop_select_death_no",
                                             "adpop_select_death_yes", [](int) {});
         f.engine.RunFor(0.5);
       },
       ""},
  };
  for (const auto& window : kWindows) {
    SCOPED_TRACE(window.name);
    window.open(*this);
    ASSERT_EQ(Top(), window.name);
    Key("Escape");
    engine.RunFor(0.5);
    EXPECT_EQ(Top(), window.underneath);
    EXPECT_FALSE(QuitQuestion());
    // Clears what lay underneath, such as SettingsWindow after CreditCover. Top() is tested before
    // each key because an Escape with nothing open would raise the quit question, and the limit of
    // three keeps a window that will not close from hanging the loop.
    for (int more = 0; more < 3 && !Top().empty(); ++more) {
      Key("Escape");
      engine.RunFor(0.5);
    }
    ASSERT_EQ(Top(), "");
    Key("F1");
  }
  // With nothing open, Escape asks; on the question it answers "Stay".
  Key("Escape");
  engine.RunFor(0.5);
  EXPECT_TRUE(QuitQuestion());
  EXPECT_EQ(Top(), "SystemPopup");
  Key("Escape");
  engine.RunFor(0.5);
  EXPECT_FALSE(QuitQuestion());
  EXPECT_FALSE(engine.QuitRequested());
}

TEST_F(DesktopControlsFixture, AHeldDirectionKeepsMovingTheFocus) {
  engine.input.PushPad({engine::PadButton::Right, true});
  engine.Step();
  const engine::GameObject* first = engine.Ui().FocusedWidget();
  ASSERT_NE(first, nullptr);
  int moves = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const engine::GameObject* before = engine.Ui().FocusedWidget();
    engine.Step();
    if (engine.Ui().FocusedWidget() != before) ++moves;
  }
  // The sixty frames make one second, which has room for repeats at about 0.4, 0.55, 0.7 and 0.85
  // s. Asking for three leaves a little slack, and the first move is not counted because it came
  // before the loop.
  EXPECT_GE(moves, 3);  // 0.4 s before the first repeat, then one each 0.15 s
  engine.input.PushPad({engine::PadButton::Right, false});
  engine.Step();
  // The focus is noted after the release has been stepped; the second that follows is longer than
  // the first repeat delay, so a direction still held would show.
  const engine::GameObject* released = engine.Ui().FocusedWidget();
  engine.RunFor(1);
  EXPECT_EQ(engine.Ui().FocusedWidget(), released);
}
