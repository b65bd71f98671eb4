#include "platform/tween/TweenManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/tween/TweenShortcuts.hpp"

using namespace engine;

namespace {

constexpr float kStep = Time::fixedDeltaTime;

struct TweenFixture : ::testing::Test {
  Engine engine;
  Scene* scene = nullptr;
  GameObject* hero = nullptr;
  float value = 0;

  void SetUp() override {
    engine.scenes.Register("test", [](Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    scene = engine.scenes.ActiveScene();
    hero = &scene->CreateObject("hero");
  }

  TweenManager& Tweens() { return engine.Tweens(); }

  /// A tween of the fixture's `value`.
  Tween& ValueTo(float end, float duration) {
    return Tweens().To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step();
  }
};

}  // namespace

// Start here: a tween moves a value from where it is to where it should be over some seconds,
// on the engine's frames, and says when it is done. Shortcuts bind it to an object.
TEST_F(TweenFixture, TutorialMoveAnObjectAndHearWhenItArrives) {
  hero->transform.localPosition = {0, 0, 0};
  bool arrived = false;
  DOMove(*hero, {3, 1, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { arrived = true; });

  engine.RunFor(0.25);  // halfway in time, and with a linear curve halfway in space
  EXPECT_NEAR(hero->Position().x, 1.5f, 1e-4f);
  EXPECT_FALSE(arrived);

  engine.RunFor(0.25);
  EXPECT_EQ(hero->Position(), Vector3(3, 1, 0));
  EXPECT_TRUE(arrived);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenFixture, WithoutAnEaseATweenFollowsTheDefaultCurve) {
  ValueTo(1, 1);
  engine.RunFor(0.5);
  EXPECT_NEAR(value, EaseEvaluate(kDefaultEase, 0.5f), 1e-4f);
}

TEST_F(TweenFixture, GameTimeTweenStandsStillAtTimeScaleZeroWhileRealTimeOneRuns) {
  float realValue = 0;
  ValueTo(1, 0.5f).SetEase(Ease::Linear);
  Tweens().To<float>([&] { return realValue; }, [&](float v) { realValue = v; }, 1, 0.5f).SetUpdate(true);

  engine.time.timeScale = 0;
  engine.RunFor(1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(realValue, 1);

  engine.time.timeScale = 0.5f;  // game time runs at half speed
  engine.RunFor(0.5);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweenFixture, LoopsEndWhereTheirLastLoopEnds) {
  struct Case {
    int loops;
    LoopType type;
    float halfway;  // after one loop's time
    float end;
  };
  const Case cases[] = {
      {2, LoopType::Yoyo, 1, 0},  // there and back
      {3, LoopType::Yoyo, 1, 1},
      {2, LoopType::Restart, 0, 1},  // a new loop starts from the start again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    value = 0;
    Tween& tween = ValueTo(1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    engine.RunFor(0.5);
    EXPECT_NEAR(value, c.halfway, 1e-4f);
    EXPECT_TRUE(tween.IsActive());
    engine.RunFor(0.5 * (c.loops - 1));
    EXPECT_EQ(value, c.end);
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(TweenFixture, EndlessYoyoRunsOnUntilKilledAndCompletesOnAForwardLoop) {
  int completions = 0;
  TweenHandle blink = ValueTo(1, 0.2f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; }).Handle();
  EXPECT_TRUE(std::isinf(blink.Get()->Duration()));
  engine.RunFor(10.3);  // in a backward loop
  EXPECT_TRUE(blink.IsActive());
  EXPECT_GT(value, 0);
  EXPECT_LT(value, 1);
  blink.Kill(true);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, FlashYoyoBlinksAndComesBack) {
  value = 1;
  ValueTo(0.3f, 0.1f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Flash);
  std::string seen;  // '+' at full opacity, '-' dipped; 6 frames a loop
  for (int i = 0; i < 14; ++i) {
    engine.Step();
    ASSERT_TRUE(value == 1 || value == 0.3f) << "a blink has nothing between, frame " << i << ": " << value;
    seen += value == 1 ? '+' : '-';
  }
  // Dipped from the second half of the first loop to the first half of the second, then back.
  EXPECT_TRUE(seen == "++------++++++" || seen == "++-------+++++") << seen;
}

TEST_F(TweenFixture, DelayWaitsUntouchedThenStartsFromTheValueAtThatMoment) {
  Tween& tween = ValueTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  engine.RunFor(0.25);
  EXPECT_EQ(value, 0);
  value = 5;  // changed by someone else during the delay
  engine.RunFor(0.25);  // the delay is just over
  EXPECT_NEAR(value, 5, 1e-4f);
  EXPECT_NEAR(tween.Elapsed(), 0, 1e-4f);
  engine.RunFor(0.5);
  EXPECT_NEAR(value, 7.5f, 1e-4f);
  EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);
  engine.RunFor(0.5);
  EXPECT_EQ(value, 10);
}

TEST_F(TweenFixture, CompletionFiresOnceAfterTheEndValueIsSet) {
  std::vector<float> seenAtCompletion;
  bool activeInCallback = true;
  Tween* self = nullptr;
  Tween& tween = ValueTo(2, 0.1f).OnComplete([&] {
    seenAtCompletion.push_back(value);
    activeInCallback = self->IsActive();
    self->OnComplete([&] { seenAtCompletion.push_back(-1); });  // replacing itself is safe
    self->Kill(true);                                          // and so is a late kill
  });
  self = &tween;
  engine.RunFor(1);
  EXPECT_EQ(seenAtCompletion, std::vector<float>{2});
  EXPECT_FALSE(activeInCallback);
}

TEST_F(TweenFixture, KillStopsQuietlyAndKillWithCompleteJumpsToTheEnd) {
  int completions = 0;
  Tween& quiet = ValueTo(1, 1).OnComplete([&] { ++completions; });
  engine.RunFor(0.5);
  const float midway = value;
  quiet.Kill();
  engine.RunFor(1);
  EXPECT_EQ(value, midway);
  EXPECT_EQ(completions, 0);

  // Killed with complete while still in its delay: it reads its start, ends, and reports.
  Tween& loud = ValueTo(3, 1).SetDelay(5).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completions; });
  loud.Kill(true);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, KillTargetStopsEveryTweenBoundToTheKeyOnly) {
  int a = 0, b = 0;
  float other = 0;
  int completions = 0;
  ValueTo(1, 1).SetTarget(&a).OnComplete([&] { ++completions; });
  ValueTo(1, 1).SetTarget(&a).OnComplete([&] { ++completions; });
  Tweens().To<float>([&] { return other; }, [&](float v) { other = v; }, 4, 1).SetTarget(&b).OnComplete([&] {
    ++completions;
  });
  engine.RunFor(0.5);
  const float midway = value;

  EXPECT_EQ(Tweens().KillTarget(&a), 2);
  EXPECT_EQ(Tweens().KillTarget(&a), 0);
  EXPECT_EQ(Tweens().ActiveCount(), 1);
  engine.RunFor(0.1);
  EXPECT_EQ(value, midway);
  EXPECT_GT(other, 0);

  EXPECT_EQ(Tweens().KillTarget(&b, true), 1);
  EXPECT_EQ(other, 4);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenFixture, ShortcutsAreBoundToTheirObjectOrComponent) {
  auto& sprite = hero->AddComponent<SpriteRenderer>();
  DOMoveX(*hero, 2, 1);
  DOScale(*hero, 2.f, 1);
  DOFade(sprite, 0, 1);
  engine.RunFor(0.5);
  const Component& asComponent = sprite;
  EXPECT_EQ(DOKill(asComponent), 1);
  EXPECT_EQ(DOKill(*hero, true), 2);
  EXPECT_EQ(hero->Position().x, 2);
  EXPECT_EQ(hero->transform.localScale, Vector3(2, 2, 2));
  EXPECT_GT(sprite.color.a, 0);
  EXPECT_LT(sprite.color.a, 1);
}

TEST_F(TweenFixture, ShortcutsTweenOnlyWhatTheyNameAndWorkInWorldSpace) {
  GameObject& parent = scene->CreateObject("parent");
  parent.transform.localPosition = {1, 1, 0};
  parent.transform.localRotation = 90;
  GameObject& child = scene->CreateObject("child", &parent);
  child.transform.localPosition = {1, 0, 0};  // world (1, 2)
  auto& sprite = child.AddComponent<SpriteRenderer>();
  sprite.color = {0.2f, 0.4f, 0.6f, 1};
  auto& text = child.AddComponent<TextMesh>();
  text.fontSize = 8;

  DOMoveY(child, 5, 0.5f);
  DORotate(child, 30, 0.5f);
  DOScaleX(child, 3, 0.5f);
  DOFade(sprite, 0.5f, 0.5f);
  DOColor(text, Color(1, 0, 0, 1), 0.5f);
  DOFontSize(text, 4.8f, 0.5f);
  engine.RunFor(0.5);

  EXPECT_NEAR(child.Position().x, 1, 1e-4f);
  EXPECT_NEAR(child.Position().y, 5, 1e-4f);
  EXPECT_NEAR(child.Rotation(), 30, 1e-4f);
  EXPECT_NEAR(child.transform.localRotation, -60, 1e-4f);
  EXPECT_EQ(child.transform.localScale, Vector3(3, 1, 1));
  EXPECT_EQ(sprite.color, Color(0.2f, 0.4f, 0.6f, 0.5f));
  EXPECT_EQ(text.color, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(text.fontSize, 4.8f);
}

TEST_F(TweenFixture, TweensOnADestroyedObjectOrComponentStopWithoutTouchingIt) {
  GameObject& doomed = scene->CreateObject("doomed");
  auto& sprite = doomed.AddComponent<SpriteRenderer>();
  int callbacks = 0;
  DOMove(doomed, {5, 5, 0}, 1).OnComplete([&] { ++callbacks; });
  DOFade(sprite, 0, 1).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] { ++callbacks; });

  // A component destroyed on its own: its tween stops, the object's goes on.
  auto& label = hero->AddComponent<TextMesh>();
  DOFontSize(label, 10, 1);
  DOMoveX(*hero, 1, 1);

  engine.Destroy(&doomed);
  engine.Destroy(&label);
  const float sizeAtDestroy = label.fontSize;
  engine.RunFor(2);  // the object is freed at the end of the first frame; nothing may write to it

  EXPECT_EQ(callbacks, 1);  // the fade's one update, in the first frame, while the object was still there
  EXPECT_EQ(label.fontSize, sizeAtDestroy);
  EXPECT_EQ(hero->Position().x, 1);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenFixture, ZeroDurationSetsTheEndAtOnceAndCallbackTweensStartNextFrame) {
  int64_t finishedAt = -1;
  Tween& instant = ValueTo(7, 0).OnComplete([&] {
    // One frame long on real time: it would end at once if it ran in the frame it is made in.
    ValueTo(8, kStep).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] { finishedAt = engine.time.frameCount; });
  });
  engine.time.timeScale = 0;  // a zero-length tween needs no time
  engine.Step();
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(instant.IsActive());
  EXPECT_EQ(finishedAt, -1);

  engine.Step();
  EXPECT_EQ(finishedAt, engine.time.frameCount);
  EXPECT_EQ(value, 8);
}

TEST_F(TweenFixture, FromJumpsToTheGivenValueAndRelativeCountsFromTheStart) {
  value = 2;
  ValueTo(10, 1).From().SetDelay(0.5f);
  EXPECT_EQ(value, 10);
  engine.RunFor(1.5);
  EXPECT_EQ(value, 2);

  ValueTo(3, 0.5f).SetRelative().SetDelay(0.25f);
  value = 4;  // before the start: the offset counts from here
  engine.RunFor(0.75);
  EXPECT_EQ(value, 7);
}

TEST_F(TweenFixture, HandleOutlivesTheTween) {
  TweenHandle handle = ValueTo(1, 0.1f).Handle();
  EXPECT_TRUE(handle.IsActive());
  engine.RunFor(1);  // completed, and freed by the manager since
  EXPECT_FALSE(handle.IsActive());
  EXPECT_EQ(handle.Get(), nullptr);
  handle.Kill(true);
  EXPECT_EQ(TweenHandle().Get(), nullptr);
}

TEST_F(TweenFixture, SequencePlacesTweensIntervalsAndCallbacksOnOneTimeline) {
  std::vector<std::string> log;
  auto mark = [&](std::string what) {
    return [&log, what, this] { log.push_back(what + "@" + std::to_string(engine.time.frameCount)); };
  };
  float side = 0, blip = 1;
  const int64_t start = engine.time.frameCount;  // the sequence's first frame is start + 1

  Sequence& sequence = Tweens().CreateSequence();
  sequence.Append(ValueTo(1, 0.5f).OnComplete(mark("a")))                 // 0 .. 0.5
      .Join(Tweens().To<float>([&] { return side; }, [&](float v) { side = v; }, 1, 0.25f).OnComplete(mark("b")))
      .AppendInterval(0.5f)                                               // 0.5 .. 1
      .AppendCallback(mark("callback"))                                   // 1
      .Append(ValueTo(5, 0.5f).SetEase(Ease::Linear).OnComplete(mark("c")))  // 1 .. 1.5, from 1
      .Insert(0.25f, Tweens().To<float>([&] { return blip; }, [&](float v) { blip = v; }, 0, 0)
                         .OnComplete(mark("inserted")))                   // a blip at 0.25
      .OnComplete(mark("sequence"));
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
  EXPECT_EQ(Tweens().ActiveCount(), 1);

  engine.RunFor(1.25);
  EXPECT_NEAR(value, 3, 1e-4f);  // c started from a's end
  engine.RunFor(0.5);
  const auto at = [&](std::string what, int64_t frames) { return what + "@" + std::to_string(start + frames); };
  EXPECT_EQ(log, (std::vector<std::string>{at("b", 15), at("inserted", 15), at("a", 30), at("callback", 60),
                                           at("c", 90), at("sequence", 90)}));
  EXPECT_EQ(value, 5);
  EXPECT_EQ(side, 1);
  EXPECT_EQ(blip, 0);
}

TEST_F(TweenFixture, SequenceLoopsRewindOrPlayBackwards) {
  struct Case {
    LoopType type;
    float quarterIntoSecondLoop;
    float end;
    int callbacks;
  };
  const Case cases[] = {
      {LoopType::Restart, 0.75f, 2, 2},  // back to the first tween, halfway with the default curve
      {LoopType::Yoyo, 1.75f, 0, 1},     // back through the second tween; callbacks fire going forwards only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    value = 0;
    int callbacks = 0;
    Sequence& sequence = Tweens().CreateSequence();
    sequence.Append(ValueTo(1, 0.5f))
        .AppendCallback([&] { ++callbacks; })
        .Append(ValueTo(2, 0.5f))
        .SetLoops(2, c.type);
    engine.RunFor(1.25);
    EXPECT_NEAR(value, c.quarterIntoSecondLoop, 1e-4f);
    engine.RunFor(0.75);
    EXPECT_EQ(value, c.end);
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_FALSE(sequence.IsActive());
  }
}

TEST_F(TweenFixture, SequenceRefusesLateOrEndlessTweensAndGoesQuietWithItsTarget) {
  LogCapture log;
  int key = 0;
  auto alive = std::make_shared<bool>(true);
  float side = 0;
  Tween& lone = Tweens().To<float>([&] { return side; }, [&](float v) { side = v; }, 1, 1);
  Sequence& sequence = Tweens().CreateSequence();
  sequence.Append(ValueTo(1, 1).SetLoops(-1)).SetTarget(&key, alive);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "loop without end"));
  engine.Step();
  sequence.Append(lone);  // too late: it goes on alone
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "only before it runs"));

  const float before = value;
  *alive = false;
  engine.Step();
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(value, before);
  EXPECT_TRUE(lone.IsActive());
  EXPECT_EQ(Tweens().ActiveCount(), 1);
}
