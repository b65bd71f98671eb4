/*
 * Offers a rewarded video from a UI button and settles what its outcome is worth. Start makes the
 * button clickable if the service already has a video, begins polling if it has none, and
 * registers a listener when the service still needs starting. A click leads through
 * ShowRewardedVideo to PayOutcome, where the game's AdCallType picks the reward or the penalty.
 * The button can be destroyed while the service is still working, so the callbacks hold weak
 * references to it.
 */
#include "monetization/RewardedAdsButton.hpp"

#include "core/Enums.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/services/Services.hpp"
#include "presentation/NoticeLine.hpp"

bool RewardedAdsButton::isInitialized = false;

namespace {

// Seconds between two readiness checks. A video that arrives just after a check leaves the button
// grey for about this long, unless the loaded callback enables it first.
constexpr float kReadyPollSeconds = 1.0f;

}  // namespace

engine::RewardedVideo& RewardedAdsButton::Service() { return GetEngine().Services().RewardedVideo(); }

void RewardedAdsButton::Start() {
  adButton = gameObject().GetComponent<engine::Button>();
  engine::Button* button = adButton.Get();
  if (button == nullptr) {
    engine::Log::Error("RewardedAdsButton needs a button on its object");
    return;
  }
  button->interactable = Service().IsReady(placement_rewarded_video);
  // A button that starts once the service is up registers no listener, so polling is how it learns
  // of a video.
  if (!button->interactable) StartCoroutine(CheckAdReady());
  button->onClick.Subscribe([this] { ShowRewardedVideo(); });
  // The flag outlives the engine; a later run in the same process has a service of its own to start.
  if (!isInitialized || !Service().IsInitialized()) {
    isInitialized = true;
    BecomeListener();
  }
}

void RewardedAdsButton::BecomeListener() {
  engine::WeakRef<RewardedAdsButton> self = this;
  engine::RewardedVideoListener listener;
  listener.initializationComplete = [self] {
    // The service loads a video only for a placement it has been asked about.
    if (RewardedAdsButton* button = self.Get()) button->Service().Load(button->placement_rewarded_video);
  };
  listener.initializationFailed = [self](const std::string& message) {
    if (RewardedAdsButton* button = self.Get()) button->OnKestraAdsDidError(message);
  };
  listener.loaded = [self](const std::string& placement) {
    if (RewardedAdsButton* button = self.Get()) button->OnKestraAdsReady(placement);
  };
  // The placement is dropped because a failed load is only logged; a polling routine that is
  // already running carries on.
  listener.loadFailed = [self](const std::string&, const std::string& message) {
    if (RewardedAdsButton* button = self.Get()) button->OnKestraAdsDidError(message);
  };
  Service().Initialize(gameId, isTestMode, std::move(listener));
}

// Tests before it waits, so a video that is ready by now enables the button without a delay.
engine::Routine RewardedAdsButton::CheckAdReady() {
  while (!Service().IsReady(placement_rewarded_video)) co_await engine::WaitForSeconds{kReadyPollSeconds};
  if (engine::Button* button = adButton.Get()) button->interactable = true;
  // One finished poll also serves the other objects tagged TAG; those without a button are passed
  // over.
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag(TAG)) {
    if (engine::Button* tagged = object->GetComponent<engine::Button>()) tagged->interactable = true;
  }
}

void RewardedAdsButton::ShowRewardedVideo() {
  engine::WeakRef<RewardedAdsButton> self = this;
  engine::ShowListener listener;
  listener.started = [self](const std::string& placement) {
    if (RewardedAdsButton* button = self.Get()) button->OnKestraAdsDidStart(placement);
  };
  // The outcome pays even if this button went away while the video played.
  listener.completed = [self](const std::string& placement, engine::ShowOutcome result) {
    if (RewardedAdsButton* button = self.Get()) {
      button->OnKestraAdsDidFinish(placement, result);
    } else {
      // PayOutcome is static and reads only the singletons, so it needs no living button.
      PayOutcome(result);
    }
  };
  Service().Show(placement_rewarded_video, std::move(listener));
}

void RewardedAdsButton::OnKestraAdsReady(const std::string& placement) {
  // The listener can hear of other placements, and their videos must not enable this button.
  if (placement != placement_rewarded_video) return;
  if (engine::Button* button = adButton.Get()) button->interactable = true;
}

void RewardedAdsButton::OnKestraAdsDidError(const std::string& /*message*/) {
  engine::Log::Warning("OnKestraAdsDidError!");
}

void RewardedAdsButton::OnKestraAdsDidStart(const std::string& /*placement*/) {}

void RewardedAdsButton::OnKestraAdsDidFinish(const std::string& /*placement*/, engine::ShowOutcome result) {
  PayOutcome(result);
}

// Reads AdCallType when the video ends, not when it starts, so the value set for the offer has to
// stay in place until then. Without a GameManager nothing is paid.
void RewardedAdsButton::PayOutcome(engine::ShowOutcome result) {
  GameManager* game = GameManager::instance;
  if (game == nullptr) return;
  if (result != engine::ShowOutcome::Finished) {
    NoticeLine::Post(*game, result == engine::ShowOutcome::Skipped ? "notice_ad_skipped" : "notice_ad_failed",
                     NoticeLine::Kind::Loss);
    // A death offer still has to be settled, so an unfinished video ends in the death with
    // penalty.
    if (game->AdCallType == AdCallType::Death && DungeonManager::instance != nullptr) {
      DungeonManager::instance->PlayerDieWithPenalty();
    }
    return;
  }
  // Counted before adFinished is invoked, so its subscribers read the new total: after 2 videos
  // today they see 3. Unfinished videos have returned above and do not count.
  game->gameData.TodayWatchADNumberth(game->gameData.TodayWatchADNumberth() + 1);
  game->adFinished.Invoke();
  switch (game->AdCallType) {
    case AdCallType::GetSealStone:
      game->GetSealStoneADReward();
      break;
    case AdCallType::Death:
      if (DungeonManager::instance != nullptr) DungeonManager::instance->PlayerDieWithNoPenalty();
      break;
    case AdCallType::NoneOrTest:
      break;
  }
}
