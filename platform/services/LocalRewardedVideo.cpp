/*
 * Runs a rewarded video as a small state machine: Initialize starts the first load, Update counts
 * its time, Show uses up the loaded video, and Complete ends the show and starts the next load.
 * Listener calls are posted to a queue and delivered at the end of Update, after the state has
 * changed, so a callback that asks IsReady or IsShowing sees the new state.
 */
#include "platform/services/LocalRewardedVideo.hpp"

#include <algorithm>

#include "platform/Log.hpp"

namespace engine {

LocalRewardedVideo::LocalRewardedVideo() : LocalRewardedVideo(Settings{}) {}

LocalRewardedVideo::LocalRewardedVideo(Settings settings) : settings_(settings) {}

void LocalRewardedVideo::Initialize(std::string gameId, bool testMode, RewardedVideoListener listener) {
  if (gameId.empty()) {
    Log::Warning("RewardedVideo: no game id given; not initialized");
    // Uses the listener just passed in, since listener_ is not replaced on this path.
    answers_.Post([failed = listener.initializationFailed] {
      if (failed) failed("no game id");
    });
    return;
  }
  testMode_ = testMode;
  listener_ = std::move(listener);
  answers_.Post([complete = listener_.initializationComplete] {
    if (complete) complete();
  });
  // A repeated Initialize replaces the listener and test mode but does not restart a load already
  // under way.
  if (!initialized_) {
    initialized_ = true;
    StartLoading();
  }
}

bool LocalRewardedVideo::IsReady(std::string_view) const { return initialized_ && loaded_ && !showing_; }

void LocalRewardedVideo::Load(std::string_view placement) {
  const std::string name(placement);
  if (!initialized_) {
    answers_.Post([failed = listener_.loadFailed, name] {
      if (failed) failed(name, "not initialized");
    });
    return;
  }
  // Each name is kept once, so repeated calls to Load do not multiply the answers when the next
  // video is ready.
  if (std::find(placements_.begin(), placements_.end(), name) == placements_.end()) placements_.push_back(name);
  if (loaded_) AnswerLoaded(name);
}

void LocalRewardedVideo::Show(std::string_view placement, ShowListener listener) {
  const std::string name(placement);
  const bool failAsked = failNext_ || scripted_ == ShowOutcome::Failed;
  if (!IsReady(name) || failAsked) {
    Log::Warning(failAsked ? "RewardedVideo: show failed as asked" : "RewardedVideo: no video is ready for " + name);
    // Cleared on any refused show, even one refused because no video was ready. A scripted Failed
    // stays in force, and a loaded video is kept for a later Show.
    failNext_ = false;
    answers_.Post([completed = std::move(listener.completed), name] {
      if (completed) completed(name, ShowOutcome::Failed);
    });
    return;
  }
  loaded_ = false;
  showing_ = true;
  shownSeconds_ = 0;
  showPlacement_ = name;
  showListener_ = std::move(listener);
  answers_.Post([started = showListener_.started, name] {
    if (started) started(name);
  });
}

void LocalRewardedVideo::Update(float unscaledDeltaTime) {
  // Runs before a show can end, so the frame that completes a show adds nothing to the next load.
  AdvanceLoad(unscaledDeltaTime);
  if (showing_ && scripted_) {
    Complete(*scripted_);
  } else if (showing_) {
    shownSeconds_ += unscaledDeltaTime;
    // With showSeconds at 5 and frames of 2 seconds, the third frame reaches 6 and finishes the
    // show.
    if (shownSeconds_ >= settings_.showSeconds) Complete(ShowOutcome::Finished);
  }
  answers_.Deliver();
}

float LocalRewardedVideo::SecondsLeft() const {
  return showing_ ? std::max(0.0f, settings_.showSeconds - shownSeconds_) : 0.0f;
}

bool LocalRewardedVideo::Skip() {
  if (!CanSkip()) return false;
  Complete(ShowOutcome::Skipped);
  return true;
}

void LocalRewardedVideo::Click() {
  if (!showing_) return;
  // The handler and name are copied because Complete may clear the show's listener before
  // delivery.
  answers_.Post([clicked = showListener_.clicked, name = showPlacement_] {
    if (clicked) clicked(name);
  });
}

bool LocalRewardedVideo::FinishNow() {
  if (!showing_) return false;
  Complete(ShowOutcome::Finished);
  return true;
}

void LocalRewardedVideo::StartLoading() {
  loading_ = true;
  loadedSeconds_ = 0;
}

void LocalRewardedVideo::AdvanceLoad(float seconds) {
  if (!loading_) return;
  loadedSeconds_ += seconds;
  if (loadedSeconds_ < settings_.loadSeconds) return;
  loading_ = false;
  loaded_ = true;
  // AnswerLoaded only posts, so a callback that calls Load cannot change placements_ during this
  // loop.
  for (const std::string& placement : placements_) AnswerLoaded(placement);
}

void LocalRewardedVideo::Complete(ShowOutcome outcome) {
  // Skip, FinishNow and Update check this flag before completing, so clearing it gives each show a
  // single outcome.
  showing_ = false;
  answers_.Post([completed = std::move(showListener_.completed), name = showPlacement_, outcome] {
    if (completed) completed(name, outcome);
  });
  showListener_ = {};
  StartLoading();
}

void LocalRewardedVideo::AnswerLoaded(const std::string& placement) {
  answers_.Post([loaded = listener_.loaded, placement] {
    if (loaded) loaded(placement);
  });
}

}  // namespace engine
