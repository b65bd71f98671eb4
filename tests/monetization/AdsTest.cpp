/*
 * Follows rewarded ads from the button press to their outcome, using a local video service on a
 * small scene built in code. SetUp only prepares the services and an empty scene; a test then
 * calls Start, which creates the cast, and often DieOn, which opens the death offer. A finished ad
 * raises the daily counter, and the game's AdCallType decides what else it brings. For a death
 * that is seal stones and a revival on the same level, while a declined, skipped or failed ad
 * revives the hero with a penalty in stacks and level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/AdsPopupLayout.hpp"
#include "app/screens/RewardedVideoCard.hpp"
#include "combat/PlayerCharacter.hpp"
#include "enemies/EnemyManager.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "monetization/AdsPopupController.hpp"
#include "monetization/RewardedAdsButton.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/LocalRewardedVideo.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/Text.hpp"
#include "progression/PlayerStatusManager.hpp"

namespace {

namespace fs = std::filesystem;

// Names the folder after the running test, so tests do not share saved data. Parameterised tests
// have slashes in their names, which would otherwise nest folders. It needs a current test, which
// is there because dataDir is initialised while googletest constructs the fixture.
fs::path UniqueDirectory() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return fs::temp_directory_path() / ("sealkeep_ads_" + name);
}

// The death offer's cast: game manager, ad popup on a canvas, inventory stacks 0..12 at 10 units,
// the hero, its status, the enemy manager and the dungeon, with a local video that loads in half a
// second and plays for two.
struct AdsFixture : ::testing::Test {
  engine::Engine engine;
  fs::path dataDir = UniqueDirectory();
  engine::LocalRewardedVideo* video = nullptr;
  GameManager* game = nullptr;
  AdsPopupLayout popup;
  std::vector<InventorySlot*> slots;
  PlayerCharacter* hero = nullptr;
  DungeonManager* dungeon = nullptr;

  void SetUp() override {
    // The flag is static and outlives each engine, so it is cleared on both sides of a test;
    // otherwise the buttons would take a new engine's video service for one already initialised.
    RewardedAdsButton::isInitialized = false;
    // Removes what a run that stopped before TearDown may have left behind.
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    auto platform = std::make_unique<engine::DesktopPlatformQuery>();
    platform->PersistentDataPath(dataDir);
    engine.Services().Platform(std::move(platform));
    auto local = std::make_unique<engine::LocalRewardedVideo>(engine::LocalRewardedVideo::Settings{0.5f, 2, 0.5f});
    // The engine takes ownership on the next line, so the plain pointer is kept first. It is good
    // only while this service stays installed.
    video = local.get();
    engine.Services().RewardedVideo(std::move(local));
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
  }
  void TearDown() override {
    RewardedAdsButton::isInitialized = false;
    fs::remove_all(dataDir);
  }

  engine::GameObject& Object(const char* name, engine::GameObject* parent = nullptr) {
    return engine.scenes.ActiveScene()->CreateObject(name, parent);
  }

  // An ad button outside the popup, such as the drawer's, active from the start.
  RewardedAdsButton& LooseAdButton(engine::GameObject& canvas, const char* name) {
    engine::GameObject& object = Object(name, &canvas);
    object.AddComponent<engine::Button>();
    return object.AddComponent<RewardedAdsButton>();
  }

  // Builds the scene and runs its first frame; `before` adds more under the canvas.
  void Start(const std::function<void(engine::GameObject& canvas)>& before = {}) {
    {
      // The scope closes before the Step below, so the components wake with their fields, tags and
      // popup links set, and only then does the first frame run.
      engine::Engine::BuildScope build(engine);
      game = &Object("GameManager").AddComponent<GameManager>();
      engine::GameObject& canvas = Object("Canvas");
      canvas.AddComponent<engine::Canvas>();
      // Runs ahead of the popup layout, so these buttons are created before the popup's own. The
      // polling test needs this: its first button has to become the service's listener.
      if (before) before(canvas);
      popup = BuildAdsPopupLayout(*engine.scenes.ActiveScene(), canvas);
      game->adsPopup = popup.view;
      game->adsPopupController = popup.controller;

      auto& status = Object("PlayerStatus").AddComponent<PlayerStatusManager>();
      status.maxLife = 100;
      engine::GameObject& bag = Object("Inventory");
      bag.tag = "InventoryUI";
      // Slots are pushed in index order, so Stacks can use an item index directly as a position in
      // the vector.
      for (int index = 0; index <= 12; ++index) {
        InventorySlot& slot = Object("Slot", &bag).AddComponent<InventorySlot>();
        slot.slotIndex = index;
        slot.totalStacks = 10;
        slots.push_back(&slot);
      }
      Object("InventoryManager").AddComponent<InventoryManager>();
      Object("EnemyManager").AddComponent<EnemyManager>();
      engine::GameObject& player = Object("Hero");
      player.tag = "Player";
      hero = &player.AddComponent<PlayerCharacter>();
      dungeon = &Object("DungeonManager").AddComponent<DungeonManager>();
    }
    engine.Step();
  }

  // The hero falls on `level` and the offer opens; frames run until it is on screen and its ad
  // button has had time to see a video ready.
  void DieOn(int32_t level) {
    dungeon->DungeonLevel(level);
    hero->isDie = true;
    dungeon->PlayerDie();
    engine.RunFor(1.0);
  }
  // Invoking onClick directly would fire a disabled button too, so the state is checked first. A
  // failed assertion leaves only this helper; the calling test goes on.
  static void Click(engine::Button& button) {
    ASSERT_TRUE(button.interactable) << button.gameObject().name;
    button.onClick.Invoke();
  }
  int Stacks(int index) const { return slots[index]->totalStacks; }
  int32_t Counter() const { return game->gameData.TodayWatchADNumberth(); }
};

// The counter starts at 1 and gains one per finished ad: 2 after the first, 10 after the ninth,
// and still 10 after the twelfth. The callback is called directly, so no video has to play.
TEST_F(AdsFixture, TheDailyCounterStopsAtTenWhileAdsGoOn) {
  Start();
  RewardedAdsButton& button = *popup.adsButton;
  ASSERT_EQ(Counter(), 1);
  for (int watched = 1; watched <= 12; ++watched) {
    button.OnKestraAdsDidFinish(button.placement_rewarded_video, engine::ShowOutcome::Finished);
    EXPECT_EQ(Counter(), std::min(1 + watched, MAX_AD_COUNT)) << "after ad " << watched;
  }
  button.OnKestraAdsDidFinish(button.placement_rewarded_video, engine::ShowOutcome::Skipped);
  EXPECT_EQ(Counter(), MAX_AD_COUNT);
}

TEST_F(AdsFixture, AFinishedAdWithNothingOfferedOnlyRaisesTheCounter) {
  RewardedAdsButton* drawer = nullptr;
  Start([&](engine::GameObject& canvas) { drawer = &LooseAdButton(canvas, "WatchButton"); });
  engine::Button& button = *drawer->adButton;
  EXPECT_FALSE(button.interactable) << "no video is loaded at the start";
  engine.RunFor(1.0);
  ASSERT_EQ(game->AdCallType, AdCallType::NoneOrTest);
  Click(button);
  engine.Step();
  ASSERT_TRUE(video->IsShowing());
  ASSERT_TRUE(video->FinishNow());
  engine.Step();
  EXPECT_EQ(Counter(), 2);
  EXPECT_EQ(Stacks(12), 10);
  EXPECT_EQ(dungeon->DungeonLevel(), 1);
  EXPECT_FALSE(game->isPaused);
}

TEST_F(AdsFixture, TheDeathAdRevivesWithoutPenaltyEvenAfterTheDrawerWasOpened) {
  Start();
  // Leaves the type a drawer visit would set. The death has to replace it, or the finished ad
  // would be settled as a drawer reward.
  game->AdCallType = AdCallType::GetSealStone;
  DieOn(3);
  EXPECT_EQ(game->AdCallType, AdCallType::Death);
  ASSERT_TRUE(popup.view->isVisible());
  Click(*popup.rightButton);
  engine.Step();
  EXPECT_FALSE(popup.view->isVisible()) << "the popup closes before the video";
  EXPECT_TRUE(game->isPaused) << "the report of the watch button is ignored";
  ASSERT_TRUE(video->IsShowing());
  engine.RunFor(2.1);  // the countdown runs out on real time, while the game is paused

  EXPECT_EQ(Stacks(12), 15);
  EXPECT_EQ(dungeon->DungeonLevel(), 3);
  for (int index = 0; index < 10; ++index) EXPECT_EQ(Stacks(index), 10) << "stack " << index;
  EXPECT_EQ(Counter(), 2) << "the next seal-stone reward grows";
  EXPECT_FALSE(hero->isDie);
  EXPECT_FALSE(game->isPaused);
}

// The service calls back one listener, here the button created first; the other has to poll. Three
// seconds are ample for the half-second load, so only the stopped game time keeps the poller
// disabled, and 1.1 seconds after resuming let its poll come round.
TEST_F(AdsFixture, AWaitingButtonThatIsNotTheListenerStaysDisabledWhileThePauseLasts) {
  RewardedAdsButton* listener = nullptr;
  RewardedAdsButton* poller = nullptr;
  Start([&](engine::GameObject& canvas) {
    listener = &LooseAdButton(canvas, "ListenerButton");
    poller = &LooseAdButton(canvas, "PollingButton");
  });
  game->PauseGame();
  engine.RunFor(3.0);
  EXPECT_TRUE(listener->adButton->interactable) << "told by the service";
  EXPECT_FALSE(poller->adButton->interactable) << "its poll waits on game time";
  game->ResumeGame();
  engine.RunFor(1.1);
  EXPECT_TRUE(poller->adButton->interactable);
}

TEST_F(AdsFixture, TheCardCountsDownAndItsSkipButtonTakesThePenalty) {
  Start();
  const RewardedVideoCard& card = *popup.videoCard;
  EXPECT_EQ(card.group->alpha, 0.0f);
  DieOn(2);
  // One hit, on stack 0. A death on level 2 costs two units per hit, so that stack goes from 10 to
  // 8.
  engine.random.ScriptInts({1, 0});
  Click(*popup.rightButton);
  engine.RunFor(0.2);
  EXPECT_EQ(card.group->alpha, 1.0f);
  // About 1.8 of the 2 seconds are left, so the countdown must not be cut down to 1.
  EXPECT_EQ(card.countdown->text, "2");
  EXPECT_FALSE(card.skipButton->interactable) << "skipping waits half a second";
  const float ringAtFirst = card.ring->fillAmount;
  EXPECT_GT(ringAtFirst, 0.5f);
  engine.RunFor(0.5);
  ASSERT_TRUE(card.skipButton->interactable);
  EXPECT_LT(card.ring->fillAmount, ringAtFirst) << "the ring empties with the seconds";
  card.skipButton->onClick.Invoke();
  engine.Step();
  EXPECT_EQ(card.group->alpha, 0.0f);
  EXPECT_EQ(dungeon->DungeonLevel(), 1);
  EXPECT_EQ(Stacks(0), 8);
  EXPECT_EQ(Stacks(12), 10);
  EXPECT_FALSE(game->isPaused);
}

TEST_F(AdsFixture, TheCardFollowsAVideoServiceReplacedAfterItLooked) {
  Start();
  const RewardedVideoCard& card = *popup.videoCard;
  // This extra frame lets the card find the first service before it is replaced.
  engine.Step();
  // Playing for 3 seconds instead of 2 lets the countdown tell which service the card is reading.
  auto replacement = std::make_unique<engine::LocalRewardedVideo>(engine::LocalRewardedVideo::Settings{0.5f, 3, 0.5f});
  video = replacement.get();
  engine.Services().RewardedVideo(std::move(replacement));
  engine.RunFor(1.0);
  DieOn(2);
  engine.random.ScriptInts({1, 0});
  Click(*popup.rightButton);
  engine.RunFor(0.2);
  ASSERT_TRUE(video->IsShowing());
  EXPECT_EQ(card.group->alpha, 1.0f);
  EXPECT_EQ(card.countdown->text, "3") << "the new service's video";
}

struct OfferCase {
  const char* name;
  std::optional<engine::ShowOutcome> ad;  // empty: the offer is declined
  int32_t level;
  int lossPerHit;
};

struct DeathOfferTest : AdsFixture, ::testing::WithParamInterface<OfferCase> {};

// Each hit takes as many units as the level: on level 2 the three stacks drop from 10 to 8, on
// level 1 to 9. The level falls by one but stops at 1, so both starting levels end there.
TEST_P(DeathOfferTest, ThePenaltyCostsTheLevelInUnitsAndNeverGoesBelowLevelOne) {
  const OfferCase& c = GetParam();
  Start();
  DieOn(c.level);
  engine.random.ScriptInts({3, 0, 1, 2});  // three hits, on stacks 0, 1 and 2
  if (c.ad) {
    // The outcome is scripted before the click. The run below lasts 0.2 seconds, far less than the
    // video, so the test cannot wait for a natural ending.
    video->ScriptOutcome(*c.ad);
    Click(*popup.rightButton);
  } else {
    Click(*popup.leftButton);
  }
  engine.RunFor(0.2);

  EXPECT_EQ(dungeon->DungeonLevel(), 1);
  for (int index = 0; index < 3; ++index) EXPECT_EQ(Stacks(index), 10 - c.lossPerHit) << "stack " << index;
  EXPECT_EQ(Stacks(3), 10);
  EXPECT_EQ(Stacks(12), 10);
  EXPECT_EQ(Counter(), 1) << "an unfinished ad raises nothing";
  EXPECT_FALSE(hero->isDie);
  EXPECT_FALSE(game->isPaused);
}

// The last argument turns each case's name into the test's suffix. Googletest requires these to be
// unique and without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, DeathOfferTest,
    ::testing::Values(OfferCase{"DeclinedOnLevelOne", std::nullopt, 1, 1},
                      OfferCase{"DeclinedOnLevelTwo", std::nullopt, 2, 2},
                      OfferCase{"SkippedOnLevelTwo", engine::ShowOutcome::Skipped, 2, 2},
                      OfferCase{"FailedOnLevelOne", engine::ShowOutcome::Failed, 1, 1}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

}  // namespace
