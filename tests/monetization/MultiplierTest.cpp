/*
 * Checks a stats row whose buttons choose a multiplier of 1, 10 or 100, the last two being locked
 * until 10 seal stones are paid. Pressing a locked button opens the buy popup through GameManager;
 * a yes with enough stones pays and unlocks, but does not select. A further press on the unlocked
 * button selects it and passes the value to the deliver callback, which the fixture stores in
 * `delivered`. The popup is linked to GameManager before the last frame of SetUp, and the static
 * manager pointers are cleared after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/screens/MultiplierRowLayout.hpp"
#include "app/screens/SealStoneLayout.hpp"
#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "monetization/SealStonePopupController.hpp"
#include "monetization/UpgradeStatsMultiplierController.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/LocalizationManager.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// A stats row and the real seal-stone popup over a seal-stone stack; the row delivers to `delivered`.
struct MultiplierFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_multiplier");
  SealStoneLayout popup;
  MultiplierRowLayout row;
  UpgradeStatsMultiplierController* controller = nullptr;
  InventorySlot* sealStones = nullptr;
  // Starts on a value the row does not begin with, so finding One later proves that the row really
  // delivered it.
  MulNum delivered = MulNum::Hundred;

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    engine::ShapeArt::BuildFolder(engine.Render(), fs::path(SEALKEEP_SOURCE_ASSETS) / "art" / "ui");
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();

    scene().CreateObject("LocalizationManager").AddComponent<LocalizationManager>().LoadLocalizedText(
        Language::English);
    auto& game = scene().CreateObject("GameManager").AddComponent<GameManager>();
    GameObject& bag = scene().CreateObject("Inventory");
    bag.tag = "InventoryUI";
    sealStones = &scene().CreateObject("Slot", &bag).AddComponent<InventorySlot>();
    sealStones->slotIndex = ToInt(ItemIndex::SealStone);
    scene().CreateObject("InventoryManager").AddComponent<InventoryManager>();
    GameObject& canvas = scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& rowObject = scene().CreateObject("StatsMultiplier", &canvas);
    controller = &rowObject.AddComponent<UpgradeStatsMultiplierController>();
    // Set before the frame that ends SetUp, because the row delivers its starting value without
    // any press.
    controller->deliver = [this](MulNum value) { delivered = value; };
    row = BuildMultiplierRow(scene(), rowObject, *controller);
    popup = BuildSealStoneLayout(scene(), canvas);
    game.sealStonePopup = popup.popup;
    game.sealStonePopupController = popup.popupController;
    engine.Step();
  }
  void TearDown() override {
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    InventoryManager::instance = nullptr;
    fs::remove_all(data);
  }
  engine::Scene& scene() { return *engine.scenes.ActiveScene(); }
  // Adds only the difference, so the stack ends on the given count whatever it held before.
  void Hold(int sealStoneCount) { sealStones->AddStacks(sealStoneCount - sealStones->totalStacks); }
  /// Presses a button and, when the buy popup opens, answers it with yes.
  void PressAndConfirm(int index) {
    // An unlocked button opens no popup, so the same helper serves both for unlocking and for
    // selecting.
    row.buttons[index]->onClick.Invoke();
    if (popup.popup->isVisible()) popup.buyYesButton->onClick.Invoke();
    engine.RunFor(0.3);
  }
  // Compares sprites, not a flag, so it tests what the player sees. The array follows the button
  // order, and the index has to be 0 to 2.
  bool LooksSelected(int index) {
    engine::Image* images[] = {controller->button0Img, controller->button1Img, controller->button2Img};
    return images[index]->sprite == controller->btnDownImg;
  }
};

TEST_F(MultiplierFixture, StartsOnOneWithTheOthersLocked) {
  EXPECT_EQ(delivered, MulNum::One);
  EXPECT_TRUE(LooksSelected(0));
  EXPECT_TRUE(controller->btn1IsLocked);
  EXPECT_TRUE(controller->btn2IsLocked);
  EXPECT_TRUE(controller->btn1LockIcon->activeSelf());
}

// One stone short of the price of 10: the yes is pressed, yet nothing is paid, unlocked or
// selected.
TEST_F(MultiplierFixture, LockedHundredWithNineSealStonesIsRefused) {
  Hold(9);
  PressAndConfirm(2);
  EXPECT_TRUE(controller->btn2IsLocked);
  EXPECT_EQ(sealStones->totalStacks, 9);
  EXPECT_EQ(delivered, MulNum::One);
  EXPECT_TRUE(LooksSelected(0));
  EXPECT_FALSE(LooksSelected(2));
}

// The first press spends all 10 stones on the lock alone. The second finds no lock, so it needs no
// stones and moves the selection.
TEST_F(MultiplierFixture, UnlockingTenLeavesOneSelectedUntilTenIsPressedAgain) {
  Hold(10);
  PressAndConfirm(1);
  EXPECT_FALSE(controller->btn1IsLocked);
  EXPECT_FALSE(controller->btn1LockIcon->activeSelf());
  EXPECT_EQ(sealStones->totalStacks, 0);
  EXPECT_EQ(delivered, MulNum::One);
  EXPECT_TRUE(LooksSelected(0));

  PressAndConfirm(1);
  EXPECT_EQ(delivered, MulNum::Ten);
  EXPECT_TRUE(LooksSelected(1));
  EXPECT_FALSE(LooksSelected(0));
}

// The two locks are independent: opening the third button neither needs nor changes the second
// one's.
TEST_F(MultiplierFixture, HundredCanBeUnlockedBeforeTen) {
  Hold(10);
  PressAndConfirm(2);
  EXPECT_FALSE(controller->btn2IsLocked);
  EXPECT_TRUE(controller->btn1IsLocked);
  PressAndConfirm(2);
  EXPECT_EQ(delivered, MulNum::Hundred);
}

TEST_F(MultiplierFixture, CancellingTheUnlockKeepsTheSealStones) {
  Hold(20);
  row.buttons[1]->onClick.Invoke();
  ASSERT_TRUE(popup.popup->isVisible());
  popup.buyNoButton->onClick.Invoke();
  EXPECT_TRUE(controller->btn1IsLocked);
  EXPECT_EQ(sealStones->totalStacks, 20);
}

// The arguments are the locked states of the second and third buttons, in that order. Each icon
// has to follow its flag, since a loaded state passes through no popup.
TEST_F(MultiplierFixture, SavedLocksOpenOnlyTheFalseOnes) {
  // "UST_BTN1" true, "UST_BTN2" false.
  controller->LoadBtnIsLocked(true, false);
  EXPECT_TRUE(controller->btn1IsLocked);
  EXPECT_TRUE(controller->btn1LockIcon->activeSelf());
  EXPECT_FALSE(controller->btn2IsLocked);
  EXPECT_FALSE(controller->btn2LockIcon->activeSelf());
}

}  // namespace
