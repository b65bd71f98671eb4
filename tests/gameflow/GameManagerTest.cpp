/*
 * Drives the game manager through a hand-built scene and checks daily check-in, pausing, quitting,
 * rare item bonuses, seal stone purchases, the rebirth question and the screen fade. Each test
 * changes the manager's data or calls it directly, lets engine time run, then reads the result
 * from the popup callback, the inventory stacks or the game data. The popup's stored callback is
 * the link between most steps: a non-empty one means a question is open, and clicking a button
 * calls it. Delays are checked from both sides, with one run stopping just short of the moment and
 * a second passing it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/RareItem.hpp"
#include "items/RareItemSlot.hpp"
#include "monetization/GetSealStoneController.hpp"
#include "monetization/SealStonePopupController.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "presentation/SoundManager.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/SystemPopupController.hpp"
#include "rebirth/RebirthController.hpp"

namespace {

namespace fs = std::filesystem;
namespace chrono = std::chrono;

// Builds a wall-clock time from calendar parts with no time zone conversion, so At(2026, 12, 22,
// 23, 59) is one minute before local midnight on whatever machine runs the test.
chrono::local_seconds At(int year, unsigned month, unsigned day, int hour, int minute = 0) {
  return chrono::local_days{chrono::year{year} / chrono::month{month} / chrono::day{day}} + chrono::hours{hour} +
         chrono::minutes{minute};
}

// The game manager with a bare system popup controller (an opened popup leaves its callback
// there), the sound manager, and inventory stacks for seal stones (twice), mana stones and rubies.
struct GameManagerFixture : ::testing::Test {
  engine::Engine engine;
  // The running test's name is part of the path, so tests that run side by side in separate
  // processes do not share saved data.
  fs::path dataDir = fs::temp_directory_path() /
                     ("sealkeep_gamemanager_" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  GameManager* game = nullptr;
  SystemPopupController* popup = nullptr;
  SoundManager* sound = nullptr;
  InventorySlot* sealStones = nullptr;
  InventorySlot* laterSealStones = nullptr;
  InventorySlot* manaStones = nullptr;
  InventorySlot* rubies = nullptr;
  // The manager's clock reads this field at every call, so a test moves the date by assigning it.
  // Engine time from RunFor does not change it.
  chrono::local_seconds now = At(2026, 12, 22, 10);

  void SetUp() override {
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    // The variable lookup answers null for every name, which keeps the developer's own environment
    // out of the tests.
    auto platform = std::make_unique<engine::DesktopPlatformQuery>([](const char*) -> const char* { return nullptr; });
    platform->PersistentDataPath(dataDir);
    engine.Services().Platform(std::move(platform));
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    {
      engine::Engine::BuildScope build(engine);
      game = &Object("GameManager").AddComponent<GameManager>();
      game->localClock = [this] { return now; };
      popup = &Object("SystemPopup").AddComponent<SystemPopupController>();
      game->systemPopupController = popup;
      sound = &Object("SoundManager").AddComponent<SoundManager>();
      engine::GameObject& bag = Object("Inventory");
      bag.tag = "InventoryUI";
      // The rubies come first in the bag and the seal stones appear twice, so a reward that went
      // by position, or that paid every matching stack, would show up in the totals.
      rubies = &Stack(bag, ItemIndex::Ruby);
      sealStones = &Stack(bag, ItemIndex::SealStone);
      manaStones = &Stack(bag, ItemIndex::ManaStone);
      laterSealStones = &Stack(bag, ItemIndex::SealStone);
      // Created after the bag is tagged and filled, because the inventory manager looks for its UI
      // when it starts. An object made later has to be assigned to it by hand, as the rare item
      // shelf is.
      Object("InventoryManager").AddComponent<InventoryManager>();
    }
    engine.Step();
  }
  void TearDown() override {
    // The static pointers outlive the engine, which is destroyed with the fixture. Clearing them
    // keeps the next test in the same process from reaching dead objects.
    GameManager::instance = nullptr;
    SoundManager::instance = nullptr;
    InventoryManager::instance = nullptr;
    fs::remove_all(dataDir);
  }

  engine::GameObject& Object(const char* name, engine::GameObject* parent = nullptr) {
    return engine.scenes.ActiveScene()->CreateObject(name, parent);
  }
  InventorySlot& Stack(engine::GameObject& bag, ItemIndex index) {
    InventorySlot& slot = Object("Slot", &bag).AddComponent<InventorySlot>();
    // The slot index is the item's enum value, and that is how a stack is told apart from the
    // others here.
    slot.slotIndex = ToInt(index);
    return slot;
  }
  // Judges by the stored callback alone, so a test that wants a fresh answer must empty
  // delegateFunc first.
  bool PopupOpen() const { return static_cast<bool>(popup->delegateFunc); }
  // The key is only queued by the push; the step that follows lets the manager see it.
  void PressBackKey() {
    engine.input.PushBackKey();
    engine.Step();
  }
};

TEST_F(GameManagerFixture, DailyCheckResetsTheAdCounterAndBringsTheGiftOnANewCalendarDayOnly) {
  // Dates are kept as year, month and day digits, such as 20261222. A later calendar day resets
  // the counter to 1, not 0, while the same day or a stored date still in the future leaves both
  // date and counter alone: with 20261225 stored and the clock on the 22nd, the counter stays at
  // 6.
  const struct {
    const char* what;
    const char* lastExeDate;
    int counter;
    chrono::local_seconds now;
    const char* dateAfter;
    int counterAfter;
    bool gift;
  } cases[] = {
      {"first start", "", 1, At(2026, 12, 22, 10), "20261222", 1, true},
      {"same day, late", "20261222", 4, At(2026, 12, 22, 23, 59), "20261222", 4, false},
      {"next day, just after midnight", "20261222", 10, At(2026, 12, 23, 0, 1), "20261223", 1, true},
      {"weeks later, across a year", "20261201", 7, At(2027, 1, 3, 8), "20270103", 1, true},
      {"clock set back", "20261225", 6, At(2026, 12, 22, 10), "20261225", 6, false},
      {"tomorrow's date", "20261223", 6, At(2026, 12, 22, 23), "20261223", 6, false},
  };
  engine.time.timeScale = 0;  // the gift comes on real time, paused or not
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game->gameData.LastExeDate = c.lastExeDate;
    game->gameData.TodayWatchADNumberth(c.counter);
    now = c.now;
    // The callback of the previous case would otherwise still count as an open popup.
    popup->delegateFunc = nullptr;

    game->DateDataUpdate();

    EXPECT_EQ(game->gameData.LastExeDate, c.dateAfter);
    EXPECT_EQ(game->gameData.TodayWatchADNumberth(), c.counterAfter);
    EXPECT_EQ(game->gameData.isFirstExe, c.gift);
    // 1.9 and 0.2 seconds add up to 2.1, just past the two-second wait. Running past it in every
    // case also means no pending gift is left to open during the next one.
    engine.RunFor(1.9);
    EXPECT_FALSE(PopupOpen()) << "the gift waits 2 seconds";
    engine.RunFor(0.2);
    EXPECT_EQ(PopupOpen(), c.gift);
  }
}

TEST_F(GameManagerFixture, LastExeDateThatIsNoDateCountsAsANewDayAndIsLogged) {
  // These fail in different ways: separators, a month of 13, 30 February, a letter among the
  // digits, the year zero, and nine digits instead of eight. Checking the length or the digits
  // alone would let some of them through.
  for (const char* stored : {"2026-12-2", "20261340", "20260230", "2026122x", "00001222", "202612221"}) {
    SCOPED_TRACE(stored);
    // A new capture for each string, so the warning has to come from this pass and has to quote
    // the stored text.
    engine::LogCapture log;
    game->gameData.LastExeDate = stored;
    game->gameData.TodayWatchADNumberth(8);

    game->DateDataUpdate();

    EXPECT_EQ(game->gameData.LastExeDate, "20261222");
    EXPECT_EQ(game->gameData.TodayWatchADNumberth(), 1);
    EXPECT_TRUE(game->gameData.isFirstExe);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, stored));
  }
}

TEST_F(GameManagerFixture, DailyGiftPaysTheFirstSealStoneAndManaStoneStacks) {
  // Starting from 5 shows that the gift is added and does not overwrite: 5 + 10 gives 15, while
  // the mana stones go from 0 to 20.
  sealStones->totalStacks = 5;
  game->DateDataUpdate();
  engine.RunFor(2.1);
  ASSERT_TRUE(PopupOpen());

  popup->PopupBtnClick(SystemPopupController::CENTER_BUTTON);

  EXPECT_EQ(sealStones->totalStacks, 15);
  EXPECT_EQ(manaStones->totalStacks, 20);
  EXPECT_EQ(laterSealStones->totalStacks, 0);
  EXPECT_EQ(rubies->totalStacks, 0);
}

TEST_F(GameManagerFixture, ResumeUnmutesOnlyWhatThePauseMuted) {
  // The order matters because both passes share one sound manager. The first ends with sound on;
  // the second mutes before pausing, and resuming must then leave that earlier mute in place.
  for (const bool mutedBefore : {false, true}) {
    SCOPED_TRACE(mutedBefore ? "muted before" : "sound on before");
    if (mutedBefore) sound->MasterVolumeMute();

    game->PauseGame();
    EXPECT_TRUE(sound->masterIsMute);
    EXPECT_TRUE(game->isPaused);
    EXPECT_EQ(engine.time.timeScale, 0.0f);

    game->ResumeGame();
    EXPECT_EQ(sound->masterIsMute, mutedBefore);
    EXPECT_FALSE(game->isPaused);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
  }
}

// Pausing sets the time scale to 0, so a quit delay counted in game time would never end. The two
// runs stop at 0.9 and 1.1 seconds, either side of the one-second mark.
TEST_F(GameManagerFixture, BackKeyAsksToQuitAndYesQuitsOneRealSecondLaterEvenWhilePaused) {
  game->PauseGame();
  PressBackKey();
  ASSERT_TRUE(PopupOpen());

  popup->PopupBtnClick(SystemPopupController::LEFT_BUTTON);
  engine.RunFor(0.9);
  EXPECT_FALSE(engine.QuitRequested());
  engine.RunFor(0.2);
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(GameManagerFixture, BackKeyAnsweredNoLeavesTheGameRunning) {
  engine.Step();
  EXPECT_FALSE(PopupOpen()) << "no back key, no question";
  PressBackKey();
  ASSERT_TRUE(PopupOpen());

  popup->PopupBtnClick(SystemPopupController::RIGHT_BUTTON);
  // Two seconds is well past the one-second quit delay, so a quit started by mistake would have
  // shown by then.
  engine.RunFor(2.0);
  EXPECT_FALSE(engine.QuitRequested());
  EXPECT_FALSE(game->isPaused);
  EXPECT_EQ(engine.time.timeScale, 1.0f);
}

TEST_F(GameManagerFixture, RareItemBonusesGoToTheirRecordFields) {
  engine::GameObject& shelf = Object("RareItems");
  shelf.tag = "RareItemUI";
  // Puts one rare item on the shelf. The expected bonus is the value per unit times the stacks,
  // for example 0.01 × 3 = 0.03 for mana regeneration and 0.005 × 4 = 0.02 for dodging.
  auto addSlot = [&](RareItemIndex index, float perUnit, int stacks) {
    auto item = std::make_shared<RareItem>();
    item->rareItemIdx = ToInt(index);
    item->addPerValue = perUnit;
    RareItemSlot& slot = Object("RareItem", &shelf).AddComponent<RareItemSlot>();
    slot.rareItem = item;
    slot.rareItemSlotIdx = ToInt(index);
    slot.currentStacks = stacks;
  };
  addSlot(RareItemIndex::BeltOfStrength, 1.0f, 9);
  addSlot(RareItemIndex::RingOfRegeneration, 0.01f, 3);
  addSlot(RareItemIndex::RingOfWind, 0.02f, 5);
  addSlot(RareItemIndex::EvasionCloak, 0.005f, 4);
  addSlot(RareItemIndex::LuckyPendant, 0.1f, 2);
  addSlot(RareItemIndex::LuckyCharm, 0.05f, 6);
  addSlot(RareItemIndex::HealthPotion, 1.0f, 7);
  // The shelf came after the inventory looked for it.
  InventoryManager::instance->rareItemUI = &shelf;

  // Reads the stacks into the game data, so the shelf must be filled and assigned before this
  // call.
  game->InitGameData();

  const GameData& data = game->gameData;
  EXPECT_FLOAT_EQ(data.AdditionalManaRegen, 0.03f);
  EXPECT_FLOAT_EQ(data.AdditionalAttackSpeed, 0.1f);
  EXPECT_FLOAT_EQ(data.DodgeRate, 0.02f);
  EXPECT_FLOAT_EQ(data.AdditionalRareItemDropRate, 0.2f);
  EXPECT_FLOAT_EQ(data.AdditionalItemDropRate, 0.3f);
  EXPECT_FLOAT_EQ(data.MaxDodgeRate, 0.34f) << "the caps are not bonuses";
}

TEST_F(GameManagerFixture, SealStoneAdRewardPaysTheShownRewardAndRefusesNone) {
  auto& drawer = Object("Drawer").AddComponent<GetSealStoneController>();
  game->getSealStoneController = &drawer;
  {
    // The drawer has not been updated yet and so has no reward to show. The call must log an error
    // and leave the stack at 0.
    engine::LogCapture log;
    game->GetSealStoneADReward();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "보상으로 줘야하는 값이 잘못되었다"));
    EXPECT_EQ(sealStones->totalStacks, 0);
  }
  game->gameData.TodayWatchADNumberth(2);
  // Fixes the shown reward at 20 while the counter is 2. The counter then moves to 3 before the
  // payout, so working the reward out again at that point would pay 30; the player must get the 20
  // they saw, and only afterwards does the drawer move on to 30.
  drawer.UpdateUI();
  game->gameData.TodayWatchADNumberth(3);  // the finished ad raises the counter first

  game->GetSealStoneADReward();

  EXPECT_EQ(sealStones->totalStacks, 20);
  EXPECT_EQ(drawer.rewardSealStoneCnt, 30);
}

TEST_F(GameManagerFixture, SealStonePopupRoutesEachModeToItsCaller) {
  auto& controller = Object("SealStonePopup").AddComponent<SealStonePopupController>();
  game->sealStonePopupController = &controller;
  // Starts at -1, which is no button used here, so a callback that never ran cannot pass for an
  // answer.
  int bought = -1;
  game->SealStonePopupBuyOpen("sspop_btn_unlock", 10, [&](int btnIdx) { bought = btnIdx; });
  EXPECT_EQ(controller.sealStoneCost, 10);
  // The test plays the popup's part: it takes the callback that opening left on the controller and
  // hands it back together with the pressed button.
  game->SealStoneBuyPopupClose(2, controller.delegateFunc);
  EXPECT_EQ(bought, 2);

  std::vector<int> exchanged;
  game->SealStonePopupExchangeOpen(ToInt(ItemIndex::ManaStone), [&](int btnIdx, int item, int ratio, int mul) {
    exchanged = {btnIdx, item, ratio, mul};
  });
  EXPECT_EQ(controller.exchangeItemIdx, ToInt(ItemIndex::ManaStone));
  game->SealStoneExchangePopupClose(1, ToInt(ItemIndex::ManaStone), 4, 10, controller.exchangeDelegateFunc);
  EXPECT_EQ(exchanged, (std::vector<int>{1, ToInt(ItemIndex::ManaStone), 4, 10}));
}

TEST_F(GameManagerFixture, RebirthQuestionGoesOnOnlyWithTheCentreButton) {
  auto& rebirth = Object("Rebirth").AddComponent<RebirthController>();
  game->rebirthController = &rebirth;
  rebirth.RebirthPopupOpenCall();
  ASSERT_TRUE(PopupOpen());
  // The side buttons must neither advance the rebirth nor use up its callback, since the centre
  // click below works without the question being opened again.
  for (const int other : {SystemPopupController::LEFT_BUTTON, SystemPopupController::RIGHT_BUTTON}) {
    popup->PopupBtnClick(other);
    EXPECT_EQ(rebirth.CurrentPhase(), RebirthController::Phase::AwaitingAnswer);
  }
  popup->PopupBtnClick(SystemPopupController::CENTER_BUTTON);
  EXPECT_EQ(rebirth.CurrentPhase(), RebirthController::Phase::Spell);
}

// The back key's quit question replaces the rebirth's; answering it must not leave the run
// waiting on an empty field.
TEST_F(GameManagerFixture, TheRebirthQuestionComesBackAfterAnotherPopupTookItsPlace) {
  auto& rebirth = Object("Rebirth").AddComponent<RebirthController>();
  game->rebirthController = &rebirth;
  rebirth.RebirthPopupOpenCall();
  // Overwrites the popup's single callback while the rebirth still waits for its answer. After the
  // "no" the rebirth question must be back at once, as the centre click follows with no engine
  // step in between.
  game->SystemPopupOpen(PopupType::None, PopupIcon::Question, "syspop_title_quit", "syspop_message_quit",
                        "syspop_select_quit_yes", std::nullopt, "syspop_select_quit_no",
                        [this](int btnIdx) { game->QuitSysPopupReturnFunc(btnIdx); });
  popup->PopupBtnClick(SystemPopupController::RIGHT_BUTTON);
  EXPECT_EQ(rebirth.CurrentPhase(), RebirthController::Phase::AwaitingAnswer);
  popup->PopupBtnClick(SystemPopupController::CENTER_BUTTON);
  EXPECT_EQ(rebirth.CurrentPhase(), RebirthController::Phase::Spell);
}

TEST_F(GameManagerFixture, FadeOutInDarkensOnGameTimeAndClearsFromTwoAndAHalfRealSeconds) {
  auto& fade = Object("Fade").AddComponent<engine::Image>();
  fade.color.a = 0;
  game->fadeEffectImg = &fade;

  game->FadeOutInEffect();
  // The runs add up to 2.05, 2.45 and 3.55 seconds: fully dark, still dark just before clearing
  // starts, and clear again.
  engine.RunFor(2.05);
  EXPECT_NEAR(fade.color.a, 1.0f, 1e-4f);
  engine.RunFor(0.4);
  EXPECT_NEAR(fade.color.a, 1.0f, 1e-4f) << "dark until 2.5 seconds";
  engine.RunFor(1.1);
  EXPECT_NEAR(fade.color.a, 0.0f, 1e-4f);
}

}  // namespace
