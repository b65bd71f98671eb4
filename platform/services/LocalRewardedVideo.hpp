#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AnswerQueue.hpp"
#include "platform/services/RewardedVideo.hpp"

namespace engine {

/// A rewarded video played by the game itself: it is ready after a short load, then shows as a
/// full-screen card with a countdown that the interface draws from `IsShowing`, `SecondsLeft` and
/// `CanSkip`. The countdown ending finishes the video, the card's skip button skips it, and after
/// every show the next video loads. One loaded video serves every placement. Time is real time.
class LocalRewardedVideo : public RewardedVideo {
 public:
  struct Settings {
    float loadSeconds = 2;
    float showSeconds = 5;
    float skipAfterSeconds = 1;
  };

  LocalRewardedVideo();
  explicit LocalRewardedVideo(Settings settings);

  void Initialize(std::string gameId, bool testMode, RewardedVideoListener listener) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsReady(std::string_view placement) const override;
  void Load(std::string_view placement) override;
  void Show(std::string_view placement, ShowListener listener) override;
  void Update(float unscaledDeltaTime) override;

  bool IsTestMode() const { return testMode_; }
  /// True while the card is on screen.
  bool IsShowing() const { return showing_; }
  /// Seconds until the video finishes; 0 when none is showing.
  float SecondsLeft() const;
  /// How long a whole video shows.
  float ShowSeconds() const { return settings_.showSeconds; }
  /// True once the skip button may be pressed.
  bool CanSkip() const { return showing_ && shownSeconds_ >= settings_.skipAfterSeconds; }
  /// The card's skip button: ends the show as Skipped; false (ignored) before it can be pressed.
  bool Skip();
  /// The card was clicked; the show's listener hears it.
  void Click();
  /// Ends the show as Finished at once; false when none is showing. For tests and tools.
  bool FinishNow();
  /// Makes the next show fail; for tests.
  void FailNext() { failNext_ = true; }
  /// While set, every show that starts ends with `outcome` on the next update, with no one at the
  /// card; Failed shows never start. For tests and headless runs. Empty: the card decides.
  void ScriptOutcome(std::optional<ShowOutcome> outcome) { scripted_ = outcome; }

 private:
  void StartLoading();
  void AdvanceLoad(float seconds);
  void Complete(ShowOutcome outcome);
  void AnswerLoaded(const std::string& placement);

  Settings settings_;
  bool initialized_ = false;
  bool testMode_ = false;
  RewardedVideoListener listener_;
  std::vector<std::string> placements_;  // asked for through Load; told when a video is ready
  bool loading_ = false;
  bool loaded_ = false;
  float loadedSeconds_ = 0;
  bool showing_ = false;
  float shownSeconds_ = 0;
  std::string showPlacement_;
  ShowListener showListener_;
  bool failNext_ = false;
  std::optional<ShowOutcome> scripted_;
  AnswerQueue answers_;
};

}  // namespace engine
