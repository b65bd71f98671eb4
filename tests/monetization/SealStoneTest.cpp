/*
 * Exercises the seal-stone popup and drawer, first on a small canvas with three stacks and then by
 * tapping through the main scene. The popup only asks and judges: GameManager opens it with a
 * callback, which receives 0 for no, 1 for yes with enough stones and 2 for yes with too few, and
 * payment is left to the caller. The drawer's combine button changes the stacks itself, and its ad
 * reward follows the day's ad counter. Managers are reached through static pointers, so the
 * fixtures clear them after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/MainScene.hpp"
#include "app/screens/SealStoneLayout.hpp"
#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "monetization/GetSealStoneController.hpp"
#include "monetization/SealStonePopupController.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiSystem.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SoundManager.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// The real popup and drawer on a canvas with the English table and the item art, over stacks of
// seal stones, gem fragments and mana stones.
struct SealStoneFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_sealstone");
  GameManager* game = nullptr;
  SealStoneLayout layout;
  InventorySlot* sealStones = nullptr;
  InventorySlot* fragments = nullptr;
  InventorySlot* manaStones = nullptr;

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    for (const char* art : {"art/items/materials.json", "art/ui/popups.json", "art/ui/icons.json"}) {
      engine::ShapeArt::Load(fs::path(SEALKEEP_SOURCE_ASSETS) / art).Build(engine.Render());
    }
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();

    // The English table is loaded before the layout is built, since the tests compare the English
    // texts word for word.
    scene().CreateObject("LocalizationManager").AddComponent<LocalizationManager>().LoadLocalizedText(
        Language::English);
    game = &scene().CreateObject("GameManager").AddComponent<GameManager>();
    GameObject& bag = scene().CreateObject("Inventory");
    bag.tag = "InventoryUI";
    fragments = &Stack(bag, ItemIndex::GemFragment);
    manaStones = &Stack(bag, ItemIndex::ManaStone);
    sealStones = &Stack(bag, ItemIndex::SealStone);
    scene().CreateObject("InventoryManager").AddComponent<InventoryManager>();
    GameObject& canvas = scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    layout = BuildSealStoneLayout(scene(), canvas);
    game->sealStonePopup = layout.popup;
    game->sealStonePopupController = layout.popupController;
    game->getSealStoneController = layout.drawerController;
    engine.Step();
  }
  void TearDown() override {
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    InventoryManager::instance = nullptr;
    fs::remove_all(data);
  }

  engine::Scene& scene() { return *engine.scenes.ActiveScene(); }
  // The new stack is empty. Tests write totalStacks directly to set exact amounts.
  InventorySlot& Stack(GameObject& bag, ItemIndex index) {
    auto& slot = scene().CreateObject("Slot", &bag).AddComponent<InventorySlot>();
    slot.slotIndex = ToInt(index);
    return slot;
  }
  SealStonePopupController& popup() { return *layout.popupController; }
  static std::string Shown(const engine::WeakRef<LocalizedText>& text) { return text->textElement->text; }
  // A group counts as shown only when it is fully opaque, takes input and blocks what lies behind
  // it, so a half-faded or dead panel fails.
  static bool Shown(const engine::WeakRef<engine::CanvasGroup>& group) {
    return group->alpha == 1 && group->interactable && group->blocksRaycasts;
  }
  // Positions 0, 1 and 2 stand for the multipliers 1, 10 and 100.
  void PickMultiplier(int index) { layout.multiplierToggles[static_cast<size_t>(index)]->isOn(true); }
  // Returns what the callback received: result, item, ratio and multiplier, or an empty vector if
  // it was not called. The callback writes to a local variable, which works because the click
  // comes before the return.
  std::vector<int> Exchange(engine::Button& button) {
    std::vector<int> reported;
    game->SealStonePopupExchangeOpen(ToInt(ItemIndex::ManaStone), [&](int btnIdx, int item, int ratio, int mul) {
      reported = {btnIdx, item, ratio, mul};
    });
    // Has to follow the opening, which puts the multiplier back to 1.
    PickMultiplier(1);
    button.onClick.Invoke();
    return reported;
  }
};

// The price is 10, so 10 and 11 stones confirm while 9 and 0 give 2. A no gives 0 even when there
// is enough.
TEST_F(SealStoneFixture, BuyReportsConfirmedAtExactlyTheCostAndNeverPays) {
  const struct {
    int held;
    bool yes;
    int result;
  } cases[] = {{10, true, 1}, {9, true, 2}, {0, true, 2}, {10, false, 0}, {11, true, 1}};
  for (const auto& c : cases) {
    sealStones->totalStacks = c.held;
    std::vector<int> reported;
    game->SealStonePopupBuyOpen("sspop_skill_unlock", 10, [&](int btnIdx) { reported.push_back(btnIdx); });
    EXPECT_TRUE(Shown(popup().buyCanvasGroup));
    EXPECT_FALSE(Shown(popup().exchangeCanvasGroup));
    EXPECT_EQ(Shown(popup().buyMiddleLeftLT), "Unlock Skill Slot");
    EXPECT_EQ(Shown(popup().buyMiddleRightLT), "10 Seal Stones");

    (c.yes ? layout.buyYesButton : layout.buyNoButton)->onClick.Invoke();

    // Comparing the whole vector also proves that the callback ran exactly once.
    EXPECT_EQ(reported, std::vector<int>{c.result}) << c.held;
    EXPECT_FALSE(layout.popup->isVisible());
    EXPECT_EQ(sealStones->totalStacks, c.held) << "the caller pays";
  }

  bool reported = false;
  game->SealStonePopupBuyOpen("sspop_btn_unlock", 10, [&](int) { reported = true; });
  // This 2 is a button index, not the result 2 of the cases above. An unknown index has to leave
  // the popup open and its callback waiting.
  popup().BuyPopupBtnClick(2);
  EXPECT_FALSE(reported) << "no button has index 2";
  EXPECT_TRUE(layout.popup->isVisible());
}

// One seal stone trades for 4 mana stones, so the multiplier 10 asks for 10 and offers 40.
// Exchange has already answered the popup, so the checks below read what it still holds
// afterwards.
TEST_F(SealStoneFixture, ManaStoneExchangeAtTenShowsTheTradeAndTestsTenSealStones) {
  sealStones->totalStacks = 10;
  EXPECT_EQ(Exchange(*layout.exchangeYesButton), (std::vector<int>{1, ToInt(ItemIndex::ManaStone), 4, 10}));
  EXPECT_TRUE(Shown(popup().exchangeCanvasGroup));
  EXPECT_FALSE(Shown(popup().buyBtnCanvasGroup));
  EXPECT_EQ(Shown(popup().exchangeMiddleLeftLT), "Seal Stone 10");
  EXPECT_EQ(Shown(popup().exchangeMiddleRightLT), "Energy Stone 40");
  EXPECT_EQ(popup().rightExchangeBtnText->text, "-10");
  EXPECT_EQ(popup().currencyIcon->sprite->name, "item_mana_stone");
  EXPECT_EQ(popup().stockCntText->text, "10");

  // With one stone too few, a yes changes only the result; ratio and multiplier are still
  // reported. The 9 stones stay, since the exchange does not pay either.
  sealStones->totalStacks = 9;
  EXPECT_EQ(Exchange(*layout.exchangeYesButton), (std::vector<int>{2, ToInt(ItemIndex::ManaStone), 4, 10}));
  EXPECT_EQ(Exchange(*layout.exchangeNoButton), (std::vector<int>{0, ToInt(ItemIndex::ManaStone), 4, 10}));
  EXPECT_EQ(sealStones->totalStacks, 9);
}

// At 20 crystals a stone, the multiplier 100 shows 2000 for 100 stones. Reopening has to reset
// number, cost, texts and toggles together, or the popup could show one multiplier and charge for
// another.
TEST_F(SealStoneFixture, ReopenedExchangeStartsAgainAtOne) {
  game->SealStonePopupExchangeOpen(ToInt(ItemIndex::Crystal), [](int, int, int, int) {});
  PickMultiplier(2);
  EXPECT_EQ(Shown(popup().exchangeMiddleRightLT), "Crystal 2000");
  EXPECT_EQ(popup().sealStoneCost, 100);
  popup().ExchangePopupBtnClick(0);

  game->SealStonePopupExchangeOpen(ToInt(ItemIndex::Crystal), [](int, int, int, int) {});
  EXPECT_EQ(popup().exchangeMulNum, 1);
  EXPECT_EQ(popup().sealStoneCost, 1);
  EXPECT_EQ(popup().rightExchangeBtnText->text, "-1");
  EXPECT_EQ(Shown(popup().exchangeMiddleLeftLT), "Seal Stone 1");
  EXPECT_EQ(Shown(popup().exchangeMiddleRightLT), "Crystal 20");
  EXPECT_TRUE(layout.multiplierToggles[0]->isOn());
  EXPECT_FALSE(layout.multiplierToggles[2]->isOn());
}

TEST_F(SealStoneFixture, TenGemFragmentsMakeOneSealStoneAndNineMakeNone) {
  fragments->totalStacks = 9;
  layout.combineButton->onClick.Invoke();
  EXPECT_EQ(fragments->totalStacks, 9);
  EXPECT_EQ(sealStones->totalStacks, 0);

  fragments->totalStacks = 10;
  layout.combineButton->onClick.Invoke();
  EXPECT_EQ(fragments->totalStacks, 0);
  EXPECT_EQ(sealStones->totalStacks, 1);
}

// Combining is all or nothing: with no room for the new stone the fragments stay, otherwise ten of
// them would be lost for nothing. One below the maximum is the last count at which it still works.
TEST_F(SealStoneFixture, AFullSealStoneStackKeepsTheFragments) {
  fragments->totalStacks = 10;
  sealStones->totalStacks = InventorySlot::maxStack;
  layout.combineButton->onClick.Invoke();
  EXPECT_EQ(fragments->totalStacks, 10);
  EXPECT_EQ(sealStones->totalStacks, InventorySlot::maxStack);

  sealStones->totalStacks = InventorySlot::maxStack - 1;
  layout.combineButton->onClick.Invoke();
  EXPECT_EQ(fragments->totalStacks, 0);
  EXPECT_EQ(sealStones->totalStacks, InventorySlot::maxStack);
}

// The n-th ad of the day pays n x 10, held at 100 from the tenth on. The twelve ads therefore pay
// 10 + 20 + ... + 100 = 550, plus 2 x 100, in all 750.
TEST_F(SealStoneFixture, DrawerAdRewardGrowsByTenUpToAHundredOverTheDay) {
  GetSealStoneController& drawer = *layout.drawerController;
  layout.drawer->Show(false);
  drawer.OpenGetSealStoneDrawer();
  engine.Step();
  EXPECT_EQ(game->AdCallType, AdCallType::GetSealStone);
  EXPECT_EQ(drawer.rewardSealStoneCnt, 10) << "the drawer's start keeps the reward of its opening";
  EXPECT_EQ(drawer.rewardDefaultText->text, "10");

  int total = 0;
  for (int ad = 1; ad <= 12; ++ad) {
    const int paid = std::min(ad, MAX_AD_COUNT) * GetSealStoneController::REWARD_DEFAULT;
    // A finished ad raises the counter, then pays.
    game->gameData.TodayWatchADNumberth(game->gameData.TodayWatchADNumberth() + 1);
    // The counter already reads 2 when the first ad pays, yet the payment is 10, the reward worked
    // out at the opening. Only after paying does the drawer move on to 2 x 10 = 20, so the order
    // of the two steps matters.
    game->GetSealStoneADReward();
    total += paid;
    ASSERT_EQ(sealStones->totalStacks, total) << "ad " << ad;
    if (ad == 1) {
      EXPECT_EQ(drawer.watchADCntText01->text, "2");
      EXPECT_EQ(drawer.watchADCntText02->text, "2");
      EXPECT_EQ(drawer.rewardCalcResultText->text, "= 20");
    }
  }
  EXPECT_EQ(drawer.rewardSealStoneCnt, 100);
  EXPECT_EQ(drawer.rewardCalcResultText->text, "= 100");
}

// The main scene on the packaged interface art and texts.
struct SealStoneMainSceneFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_sealstone_main");

  // The art is built before the scene is loaded, because loading runs BuildMainScene, which lays
  // out the screens that use it.
  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    for (const char* art : {"ui", "items"}) {
      engine::ShapeArt::BuildFolder(engine.Render(), fs::path(SEALKEEP_SOURCE_ASSETS) / "art" / art);
    }
    engine.scenes.Register(kMainSceneName, [](engine::Scene& scene) { BuildMainScene(scene); });
    testsupport::LoadAndStart(engine, kMainSceneName);
  }
  void TearDown() override {
    fs::remove_all(data);
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
  }

  // Sends a real press and release to the centre of the object's canvas rectangle, so the tap
  // passes through the interface's own pointer handling instead of calling onClick. The half
  // second afterwards gives the drawer time to open or close.
  void Tap(GameObject* object) {
    ASSERT_NE(object, nullptr);
    const engine::Rect r = engine::RectTransform::Of(*object).CanvasRect();
    const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    engine.Ui().SendPointer(engine::PointerEvent::Type::Down, centre);
    engine.Ui().SendPointer(engine::PointerEvent::Type::Up, centre);
    engine.Step();
    engine.RunFor(0.5);
  }
};

TEST_F(SealStoneMainSceneFixture, TopBarPlusOpensTheDrawerForTheSealStoneAdAndCloseHidesIt) {
  GameManager& game = *GameManager::instance;
  ASSERT_NE(game.getSealStoneController.Get(), nullptr);
  ASSERT_NE(game.sealStonePopupController.Get(), nullptr);
  // A leftover type from a death shows that opening the drawer sets its own, so the ad is paid as
  // a drawer reward.
  game.AdCallType = AdCallType::Death;

  Tap(engine.Find("SealStoneDrawerButton"));

  GameObject* drawer = engine.Find("SealStoneDrawer");
  ASSERT_NE(drawer, nullptr) << "the drawer is shown";
  EXPECT_EQ(game.AdCallType, AdCallType::GetSealStone);
  EXPECT_EQ(game.getSealStoneController->rewardSealStoneCnt, 10);
  EXPECT_EQ(drawer->Find("Window/RewardResult")->GetComponent<engine::Text>()->text, "= 10");
  EXPECT_EQ(drawer->Find("Window/WatchButton/Text")->GetComponent<engine::Text>()->text, "Watch Ad");

  Tap(drawer->Find("Window/CloseButton"));
  // Looked up again by name, because the search no longer finds the drawer once it is hidden.
  EXPECT_EQ(engine.Find("SealStoneDrawer"), nullptr);
}

}  // namespace
