#include "platform/services/LocalRewardedVideo.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/Log.hpp"

using namespace engine;

namespace {

constexpr const char* PLACEMENT = "rewardedVideo";

struct VideoTest : ::testing::Test {
  LogCapture log;
  LocalRewardedVideo video{{.loadSeconds = 2, .showSeconds = 5, .skipAfterSeconds = 1}};
  std::vector<std::string> heard;  // every answer, in order

  // The callbacks capture the fixture, not the video, so they stay valid when a test assigns a
  // fresh video object.
  RewardedVideoListener Listener() {
    return {.initializationComplete = [this] { heard.push_back("init"); },
            .initializationFailed = [this](const std::string&) { heard.push_back("init failed"); },
            .loaded = [this](const std::string& p) { heard.push_back("loaded " + p); },
            .loadFailed = [this](const std::string& p, const std::string&) { heard.push_back("load failed " + p); }};
  }
  ShowListener Show() {
    return {.started = [this](const std::string&) { heard.push_back("started"); },
            .clicked = [this](const std::string&) { heard.push_back("clicked"); },
            .completed = [this](const std::string&, ShowOutcome outcome) {
              heard.push_back(outcome == ShowOutcome::Finished  ? "finished"
                              : outcome == ShowOutcome::Skipped ? "skipped"
                                                                : "failed");
            }};
  }
  // Repeated addition of 0.1f drifts, so the small margin keeps rounding from adding one step too
  // many: Run(0.5f) makes five updates.
  void Run(float seconds, float step = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += step) video.Update(step);
  }
  // 2.1 seconds is just past the 2-second load. The list is cleared at the end so that a test sees
  // only what its show causes.
  void Ready() {
    video.Initialize("game", true, Listener());
    video.Load(PLACEMENT);
    Run(2.1f);
    ASSERT_TRUE(video.IsReady(PLACEMENT));
    heard.clear();
  }
};

}  // namespace

TEST_F(VideoTest, ReadyOnlyAfterTheLoadAndAgainOnlyAfterTheNextOne) {
  EXPECT_FALSE(video.IsReady(PLACEMENT));
  video.Initialize("game", true, Listener());
  video.Load(PLACEMENT);
  EXPECT_TRUE(heard.empty()) << "answered inside the call";
  // 1.9 seconds falls short of the 2-second load, and the 0.2 that follow pass it.
  Run(1.9f);
  EXPECT_FALSE(video.IsReady(PLACEMENT));
  EXPECT_EQ(heard, std::vector<std::string>{"init"});
  Run(0.2f);
  EXPECT_TRUE(video.IsReady(PLACEMENT));
  EXPECT_EQ(heard, (std::vector<std::string>{"init", "loaded rewardedVideo"}));

  // A placement asked for once the video is in hears at once (on the next frame).
  video.Load("other");
  // An update of zero seconds delivers waiting answers without advancing the clock.
  video.Update(0);
  EXPECT_EQ(heard.back(), "loaded other");

  // Showing uses the video up; the next one takes a full load after the show ends.
  video.ScriptOutcome(ShowOutcome::Finished);
  video.Show(PLACEMENT, Show());
  EXPECT_FALSE(video.IsReady(PLACEMENT));
  // This update ends the scripted show. Only then does the next load start, without another call
  // to Load, so 1.9 seconds are again too few and 0.2 more are enough.
  video.Update(0.1f);
  Run(1.9f);
  EXPECT_FALSE(video.IsReady(PLACEMENT));
  Run(0.2f);
  EXPECT_TRUE(video.IsReady(PLACEMENT));
}

TEST_F(VideoTest, EachOutcomeIsReportedOnceAndOnlyOnALaterUpdate) {
  struct Case {
    const char* name;
    std::function<void(VideoTest&)> end;  // runs after Show; may run frames
    std::vector<std::string> expected;
  };
  // Each wait is just past its limit: 5.1 seconds for the 5-second countdown and 1.2 for the skip
  // allowed after 1.
  const std::vector<Case> cases = {
      {"countdown runs out", [](VideoTest& t) { t.Run(5.1f); }, {"started", "finished"}},
      {"skip button", [](VideoTest& t) { t.Run(1.2f); ASSERT_TRUE(t.video.Skip()); }, {"started", "skipped"}},
      {"finish now", [](VideoTest& t) { ASSERT_TRUE(t.video.FinishNow()); }, {"started", "finished"}},
      {"scripted finished", [](VideoTest& t) { t.video.ScriptOutcome(ShowOutcome::Finished); }, {"started", "finished"}},
      {"scripted skipped", [](VideoTest& t) { t.video.ScriptOutcome(ShowOutcome::Skipped); }, {"started", "skipped"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh object for each case, so no script, countdown or load carries over.
    video = LocalRewardedVideo({.loadSeconds = 2, .showSeconds = 5, .skipAfterSeconds = 1});
    Ready();
    video.Show(PLACEMENT, Show());
    EXPECT_TRUE(video.IsShowing());
    // Even "started" has to wait for an update, so that callers are never called back from inside
    // Show.
    EXPECT_TRUE(heard.empty());
    c.end(*this);
    video.Update(0);
    EXPECT_FALSE(video.IsShowing());
    EXPECT_EQ(heard, c.expected);
    // Longer than the 2-second load, so the reload completes within it and a repeated outcome
    // would show up in the list.
    Run(3.0f);  // the next video loads and nothing else is heard
    std::vector<std::string> thenLoaded = c.expected;
    thenLoaded.push_back("loaded rewardedVideo");
    EXPECT_EQ(heard, thenLoaded);
    video.ScriptOutcome(std::nullopt);
    heard.clear();
  }
}

TEST_F(VideoTest, FailedShowsNeverStartAndLeaveTheVideoReadyWhenOneWasLoaded) {
  // Not initialized: nothing can be ready.
  video.Show(PLACEMENT, Show());
  EXPECT_TRUE(heard.empty());
  video.Update(0);
  EXPECT_EQ(heard, std::vector<std::string>{"failed"});

  Ready();
  // Wrapped in std::function because two lambdas have different types and the list needs a single
  // one.
  for (auto fail : {std::function<void()>([this] { video.FailNext(); }),
                    std::function<void()>([this] { video.ScriptOutcome(ShowOutcome::Failed); })}) {
    fail();
    video.Show(PLACEMENT, Show());
    EXPECT_FALSE(video.IsShowing());
    video.Update(0);
    EXPECT_EQ(heard, std::vector<std::string>{"failed"});
    // A failed show does not use up the loaded video, so the second round can show it without
    // loading again.
    EXPECT_TRUE(video.IsReady(PLACEMENT));
    heard.clear();
  }
  // A scripted outcome stays until it is cleared, whereas FailNext covers a single show.
  video.ScriptOutcome(std::nullopt);
  video.Show(PLACEMENT, Show());
  EXPECT_TRUE(video.IsShowing()) << "FailNext lasted past one show";
}

TEST_F(VideoTest, TheCardCountsDownAndRefusesSkipUntilItIsAllowed) {
  Ready();
  video.Show(PLACEMENT, Show());
  EXPECT_FLOAT_EQ(video.SecondsLeft(), 5.0f);
  EXPECT_FALSE(video.CanSkip());
  EXPECT_FALSE(video.Skip());
  Run(0.5f);
  EXPECT_FALSE(video.Skip());
  EXPECT_NEAR(video.SecondsLeft(), 4.5f, 1e-4f);
  video.Click();
  // Together with the 0.5 seconds before, 1.1 have passed, just over the 1 second after which
  // skipping is allowed.
  Run(0.6f);
  EXPECT_TRUE(video.CanSkip());
  EXPECT_TRUE(video.IsShowing());
  EXPECT_EQ(heard, (std::vector<std::string>{"started", "clicked"}));
  // Brings the total to 5.1 seconds, past the 5-second countdown, so the show ends by itself.
  Run(4.0f);
  EXPECT_FALSE(video.IsShowing());
  EXPECT_EQ(video.SecondsLeft(), 0.0f);
  EXPECT_FALSE(video.Skip());
  EXPECT_EQ(heard.back(), "finished");
}
