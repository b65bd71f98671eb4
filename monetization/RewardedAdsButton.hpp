#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Routine.hpp"
#include "platform/services/RewardedVideo.hpp"
#include "platform/ui/Button.hpp"

/// Sits on a button that shows a rewarded video: the button stays disabled until a video is ready,
/// and the video's outcome pays what `GameManager.AdCallType` says it was offered for.
class RewardedAdsButton : public engine::Component {
 public:
  static constexpr const char* TAG = "KestraAdsRewardedAdsButton";

  std::string gameId = SEALKEEP_AD_GAME_ID;
  bool isTestMode = false;
  std::string placement_rewarded_video = "rewardedVideo";
  engine::WeakRef<engine::Button> adButton;
  /// The service is started once per run, by the first button whose scene starts.
  static bool isInitialized;

  void Start() override;
  engine::Routine CheckAdReady();
  void ShowRewardedVideo();

  void OnKestraAdsReady(const std::string& placement);
  void OnKestraAdsDidError(const std::string& message);
  void OnKestraAdsDidStart(const std::string& placement);
  void OnKestraAdsDidFinish(const std::string& placement, engine::ShowOutcome result);

 private:
  /// What a video's outcome pays does not depend on which button showed it.
  static void PayOutcome(engine::ShowOutcome result);
  engine::RewardedVideo& Service();
  void BecomeListener();
};
