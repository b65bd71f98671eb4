/*
 * Tests play small animation content through a real Engine. Clips, controllers and clip sets go
 * into the engine's AnimationLibrary, from JSON or built by hand, and an actor is spawned on a
 * controller found there. Time then moves either by engine frames (Step, RunFor) or by
 * Animation().Update with an exact step, and the tests read back the events heard, the state, the
 * normalized time, the posed components and the log. Content comes before the actor, because the
 * Animator is constructed with the controller found at that moment. Exact comparisons of times
 * rest on steps that are binary fractions, such as 0.125.
 */
#include "platform/animation/Animator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Image.hpp"

using namespace engine;

namespace {

/// Writes down the clip events its object receives, and may act on them.
struct Recorder : Component {
  // Function names in the order they were raised, repeats included, so a test can compare the
  // whole sequence as well as count one name.
  std::vector<std::string> heard;
  // Optional reaction, empty unless a test sets it. It runs inside the handler, so whatever it
  // does happens in the middle of the animator's step.
  std::function<void(const AnimationEvent&)> then;

  // Registers one handler per name. The name is noted before `then` runs, because `then` may
  // destroy this component. An event whose name is not listed here is not recorded, so a test that
  // wants to prove an event absent must list it too.
  void Listen(std::initializer_list<std::string> functions) {
    for (const std::string& f : functions) {
      OnAnimationEvent(f, [this](const AnimationEvent& e) {
        heard.push_back(e.function);
        if (then) then(e);
      });
    }
  }
  long Count(std::string_view function) const { return std::count(heard.begin(), heard.end(), function); }
};

// Plain pointers into the scene, which owns the object and its components. They are not to be used
// once the object has been destroyed and a Step has followed.
struct Actor {
  GameObject* object;
  Animator* animator;
  Recorder* recorder;
};

// Every test gets its own engine, so content, warnings already given and animators do not carry
// over. `library` refers to a member of `engine` and must stay declared after it, because members
// are initialized in order of declaration.
struct AnimatorFixture : ::testing::Test {
  Engine engine;
  Scene* scene = nullptr;
  AnimationLibrary& library = engine.Animation().library;

  // The active scene is taken after a Step has followed LoadScene; every object of the tests is
  // created in it.
  void SetUp() override {
    engine.scenes.Register("test", [](Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    scene = engine.scenes.ActiveScene();
  }

  // The second argument is the name that error messages give for the document. A failed ASSERT
  // here returns from this helper alone: the test is marked as failed, but its body goes on.
  void Load(std::string_view json) { ASSERT_TRUE(library.LoadString(json, "test")); }

  // The tests tell sprites apart by name, which is also how the keys of a sprite track refer to
  // them; the other fields are mere fillers.
  void AddSprites(std::initializer_list<const char*> names) {
    for (const char* name : names) engine.Render().AddSprite(Sprite{name, nullptr, {}, {}, 100});
  }

  /// An object with a sprite renderer, an animator on `controller` and a recorder of `listen`.
  Actor Spawn(std::string_view controller, std::initializer_list<std::string> listen = {}, std::string name = "actor") {
    // FindController gives null for an unknown name, so a controller must be loaded before this
    // call. The recorder is attached after the animator yet still hears events at time 0, because
    // those are raised by the first update and not when the animator is added.
    GameObject& object = scene->CreateObject(std::move(name));
    object.AddComponent<SpriteRenderer>();
    auto& animator = object.AddComponent<Animator>(library.FindController(controller));
    auto& recorder = object.AddComponent<Recorder>();
    recorder.Listen(listen);
    return {&object, &animator, &recorder};
  }

  /// The example fighter: an idle loop and a 0.5 s attack loop with a hit at 0.25 s.
  void LoadFighter() {
    // Uses the example content from the source tree, so these tests also depend on its lengths,
    // event times and parameter names. Its sprites are registered under the names its tracks use.
    ASSERT_TRUE(library.LoadDirectory(SEALKEEP_SOURCE_ASSETS "/animation/examples"));
    AddSprites({"fighter_idle_0", "fighter_idle_1", "fighter_attack_0", "fighter_attack_1"});
  }
  // The sword must be a direct child with this very name, since the attack clip's curve finds it
  // by path. It is created before the first update, so the curve has its target from the start.
  Actor SpawnFighter(std::string name = "fighter") {
    Actor a = Spawn("Fighter", {"Hit"}, std::move(name));
    scene->CreateObject("Sword", a.object);
    return a;
  }

  /// A controller "<clip name>" of one state "Play" on a clip with the given events.
  void AddOneState(std::string clipName, float length, bool loop, std::vector<std::pair<float, std::string>> events) {
    // The clip gets a copy of the name, so `clipName` is still whole after the clip has been moved
    // into the library and can serve the controller too. The clip is added first because the
    // controller refers to it by name. With no default state given, the controller starts in its
    // single state.
    AnimationClip clip{clipName, length, loop, {}, {}, {}};
    for (auto& [time, function] : events) {
      ClipEvent event;
      event.time = time;
      event.event.function = function;
      clip.events.push_back(std::move(event));
    }
    ASSERT_TRUE(library.AddClip(std::move(clip)));
    AnimatorController controller;
    controller.name = clipName;
    AnimatorState state;
    state.name = "Play";
    state.clipName = clipName;
    controller.states.push_back(std::move(state));
    ASSERT_TRUE(library.AddController(std::move(controller)));
  }
};

}  // namespace

// Start here: content describes clips and a state graph; code only sets parameters and handles
// the events that the clips raise at their frames.
TEST_F(AnimatorFixture, TutorialTheFighterSwingsWhenToldAndHitsOnItsFrame) {
  // assets/animation/examples/fighter.json: an idle loop, and a 0.5 s attack loop whose hit
  // frame at 0.25 s raises the event "Hit". The bool "Attack" switches between them.
  ASSERT_TRUE(library.LoadDirectory(SEALKEEP_SOURCE_ASSETS "/animation/examples"));
  // Registered before the first frame is run, so that the sprite keys of both clips find their
  // pictures.
  for (const char* name : {"fighter_idle_0", "fighter_idle_1", "fighter_attack_0", "fighter_attack_1"}) {
    engine.Render().AddSprite(Sprite{name, nullptr, {}, {}, 100});
  }

  // The fighter: its picture, its sword (a child the attack clip swings), its animator, and a
  // component that registers a handler for the clip event.
  GameObject& fighter = scene->CreateObject("fighter");
  auto& body = fighter.AddComponent<SpriteRenderer>();
  GameObject& sword = scene->CreateObject("Sword", &fighter);
  auto& animator = fighter.AddComponent<Animator>(library.FindController("Fighter"));
  int hits = 0;
  // The handler holds a reference to `hits`, which lives as long as the test body and so outlasts
  // every frame run below.
  fighter.AddComponent<Recorder>().OnAnimationEvent("Hit", [&](const AnimationEvent&) { ++hits; });

  engine.RunFor(0.75);
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_EQ(body.sprite->name, "fighter_idle_1");  // the idle clip's key at 0.5 s
  EXPECT_EQ(hits, 0);

  // Setting the bool changes nothing yet. The next frame takes the transition and already plays
  // its whole length in Attack, so the 2 s below count in full: hits at 0.25, 0.75, 1.25 and 1.75
  // s.
  animator.SetBool("Attack", true);
  engine.RunFor(2.0);
  EXPECT_TRUE(animator.IsInState("Attack"));
  EXPECT_EQ(hits, 4);  // 2 s of a 0.5 s loop

  // Twice the speed parameter, twice the hits.
  animator.SetFloat("AttackSpeedMultiplier", 2);
  // 2 s at double speed are 4 s of clip time, which adds 8 hits to the 4 already counted. Together
  // 6 s of clip time have passed, exactly 12 loops, so the sword stands at the start of a swing.
  engine.RunFor(2.0);
  EXPECT_EQ(hits, 12);
  EXPECT_NEAR(sword.transform.localRotation, 30, 0.01);  // the clip's curve, at the start of a swing
}

TEST_F(AnimatorFixture, FirstHitLandsOnTheFrameThatReachesItsTimeThenOncePerLoop) {
  LoadFighter();
  Actor a = SpawnFighter();
  a.animator->SetBool("Attack", true);
  int frames = 0;
  // The bound of 100 frames ends the loop with a failed check, instead of a hang, should the hit
  // not come.
  while (a.recorder->heard.empty() && frames < 100) {
    engine.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 15);  // 0.25 s at 60 frames a second
  // The run ends 10.25 s after the attack began. Hits fall at 0.25 s and every 0.5 s after it, the
  // 21st at 10.25 s on the very last frame, so a clock that lagged even slightly would give 20.
  engine.RunFor(10.0);
  EXPECT_EQ(a.recorder->Count("Hit"), 21);
}

// One row plays a clip of its own for `steps` updates of `step` seconds. `expected` is the
// complete list of events, so one too many fails as surely as one missing.
struct EventCase {
  const char* name;
  float length;
  bool loop;
  std::vector<std::pair<float, std::string>> events;
  float step;
  int steps;
  std::vector<std::string> expected;
};

// An event is due when the time reaches it, and one at 0 is due on entry as well as at each wrap.
// Four steps of 0.25 s in a 0.5 s loop raise "start" at 0, 0.5 and 1.0 s, three times. Where a
// loop's end and its start meet, the end event comes first.
TEST_F(AnimatorFixture, EventsAreRaisedInOrderForEveryTimePassed) {
  const std::vector<EventCase> cases = {
      {"several in one step, across a loop wrap", 0.5f, true, {{0.1f, "a"}, {0.2f, "b"}, {0.3f, "c"}}, 1.0f, 1,
       {"a", "b", "c", "a", "b", "c"}},
      {"at 0 of a loop: once per loop", 0.5f, true, {{0, "start"}}, 0.25f, 4, {"start", "start", "start"}},
      {"at 0 and at the end of a loop: both at the wrap", 0.5f, true, {{0, "start"}, {0.5f, "end"}}, 0.25f, 2,
       {"start", "end", "start"}},
      {"at the end of a one-shot clip: once", 0.5f, false, {{0.5f, "end"}}, 0.125f, 20, {"end"}},
      {"on the step that reaches its time exactly", 1.0f, false, {{0.25f, "x"}}, 0.25f, 1, {"x"}},
      {"two at the same time: both, as listed", 1.0f, false, {{0.5f, "p"}, {0.5f, "q"}}, 1.0f, 1, {"p", "q"}},
      {"many loops in one long step", 0.25f, true, {{0.125f, "t"}}, 1.0f, 1, {"t", "t", "t", "t"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const EventCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // The library keeps the content of earlier rows, so each row needs a clip and controller name
    // of its own.
    const std::string clip = "clip" + std::to_string(i);
    AddOneState(clip, c.length, c.loop, c.events);
    // Listens for the names of every row, not just this one, so that a stray event would show up
    // in `heard`.
    Actor a = Spawn(clip, {"a", "b", "c", "start", "end", "x", "p", "q", "t"});
    // Updates the animation system directly, because an engine frame has a fixed length and could
    // not take a 1 s step.
    for (int s = 0; s < c.steps; ++s) engine.Animation().Update(c.step);
    EXPECT_EQ(a.recorder->heard, c.expected);
    engine.Destroy(a.object);
    // The Step after Destroy completes the removal, so the next row starts without this actor.
    engine.Step();
  }
}

// The speed parameter and the animator's own speed multiply: 4 times 0.5 gives the same 2400 hits
// as 2 times 1. At 1.2 the clip runs 720 s, which is 1440 loops. At 0 the clip stays at its start
// and does not reach the hit.
TEST_F(AnimatorFixture, SpeedParameterScalesTheHitRateExactlyOverALongRun) {
  LoadFighter();
  struct Speed {
    float multiplier;
    float animatorSpeed;
    long expectedHits;
  };
  // 600 s of a 0.5 s loop: 1200 hits at the base speed.
  const std::vector<Speed> speeds = {{1, 1, 1200}, {2, 1, 2400}, {1.2f, 1, 1440}, {4, 0.5f, 2400}, {0, 1, 0}};
  std::vector<Actor> fighters;
  for (const Speed& s : speeds) {
    fighters.push_back(SpawnFighter());
    fighters.back().animator->SetBool("Attack", true);
    fighters.back().animator->SetFloat("AttackSpeedMultiplier", s.multiplier);
    fighters.back().animator->speed = s.animatorSpeed;
  }
  // All fighters share one run of 36000 frames. The last hit is due a quarter second of clip time
  // before the end, so a count that is off means hits lost or doubled on the way, not a rounding
  // at the last frame.
  engine.RunFor(600.0);
  for (size_t i = 0; i < speeds.size(); ++i) {
    EXPECT_EQ(fighters[i].recorder->Count("Hit"), speeds[i].expectedHits) << "multiplier " << speeds[i].multiplier;
  }
}

// Idle is listed first and no default state is named, so it is where the animator starts. Exit
// times count in clip lengths: 1 on the 0.5 s Hurt clip means 0.5 s. The events at time 0 let a
// test count how often a state was entered.
constexpr std::string_view HURTABLE = R"({
  "clips": [
    { "name": "Idle", "length": 1, "loop": true, "events": [{ "time": 0, "function": "IdleStart" }] },
    { "name": "Hurt", "length": 0.5,
      "events": [{ "time": 0, "function": "HurtStart" }, { "time": 0.5, "function": "HurtEnd" }] }
  ],
  "controllers": [{
    "name": "Hurtable",
    "parameters": [{ "name": "Damage", "type": "trigger" }],
    "states": [{ "name": "Idle", "clip": "Idle" }, { "name": "Hurt", "clip": "Hurt" }],
    "transitions": [
      { "from": "Any State", "to": "Hurt", "conditions": [{ "parameter": "Damage", "mode": "If" }] },
      { "from": "Hurt", "to": "Idle", "exitTime": 1 }
    ]
  }]
})";

TEST_F(AnimatorFixture, TriggerIsConsumedOnceByTheTransitionThatUsesIt) {
  Load(HURTABLE);
  Actor a = Spawn("Hurtable", {"HurtStart"});
  // A trigger is a flag and not a counter: set twice before a step, it still causes one
  // transition, and that transition clears it. GetBool reads it like a bool.
  a.animator->SetTrigger("Damage");
  a.animator->SetTrigger("Damage");
  engine.Step();
  EXPECT_TRUE(a.animator->IsInState("Hurt"));
  EXPECT_FALSE(a.animator->GetBool("Damage"));
  engine.RunFor(1.0);
  EXPECT_TRUE(a.animator->IsInState("Idle"));
  EXPECT_EQ(a.recorder->Count("HurtStart"), 1);

  // Reset before the next step, the trigger leaves no trace, since conditions are looked at only
  // during a step.
  a.animator->SetTrigger("Damage");
  a.animator->ResetTrigger("Damage");
  engine.RunFor(0.5);
  EXPECT_TRUE(a.animator->IsInState("Idle"));

  // Set while Hurt plays (no transition may restart it), it waits for the way back to Idle.
  a.animator->Play("Hurt");
  a.animator->SetTrigger("Damage");
  engine.RunFor(0.25);
  EXPECT_TRUE(a.animator->GetBool("Damage"));
  EXPECT_EQ(a.recorder->Count("HurtStart"), 2);
  // 0.75 s after Play, Hurt has ended at 0.5 s, Idle was entered, and the waiting trigger led back
  // into Hurt. That is the third HurtStart: the first trigger, the Play and this one. The new Hurt
  // has run for about 0.25 s, so it has not ended yet.
  engine.RunFor(0.5);
  EXPECT_TRUE(a.animator->IsInState("Hurt"));
  EXPECT_EQ(a.recorder->Count("HurtStart"), 3);
  EXPECT_FALSE(a.animator->GetBool("Damage"));
}

TEST_F(AnimatorFixture, ExitTimeTransitionHappensAtItsExactTimeAndTheStepGoesOnInTheNextState) {
  Load(HURTABLE);
  Actor a = Spawn("Hurtable", {"HurtStart", "HurtEnd", "IdleStart"});
  // Play comes before the first update, so the default state Idle is left without having raised
  // its IdleStart. The one IdleStart expected below therefore belongs to the return from Hurt.
  a.animator->Play("Hurt");
  engine.Animation().Update(0.375f);
  EXPECT_TRUE(a.animator->IsInState("Hurt"));
  EXPECT_EQ(a.animator->NormalizedTime(), 0.75f);
  // From 0.375 s this step would reach 0.75 s. Hurt takes the part up to 0.5 s and raises HurtEnd,
  // then the remaining 0.25 s are played in Idle, which raises IdleStart.
  engine.Animation().Update(0.375f);
  EXPECT_TRUE(a.animator->IsInState("Idle"));
  EXPECT_EQ(a.animator->NormalizedTime(), 0.25f);  // the 0.25 s left after the exit at 0.5 s
  EXPECT_EQ(a.recorder->heard, (std::vector<std::string>{"HurtStart", "HurtEnd", "IdleStart"}));
}

// A long frame through a ring of very short clips stops changing state after 32 exits; the next
// frame takes up the overdue exit at once and the ring goes on at its own pace.
TEST_F(AnimatorFixture, ExitChainStopsForTheFrameAfterItsLimitAndGoesOnInTheNext) {
  Load(R"({
    "clips": [{ "name": "Blink", "length": 0.0625 }],
    "controllers": [{
      "name": "Ring",
      "states": [{ "name": "A", "clip": "Blink" }, { "name": "B", "clip": "Blink" }],
      "transitions": [{ "from": "A", "to": "B", "exitTime": 1 }, { "from": "B", "to": "A", "exitTime": 1 }]
    }]
  })");
  Actor a = Spawn("Ring");
  // 4 s would be 64 clip lengths. The 32 exits allowed use up 2 s and, being even in number, end
  // in A; the other 2 s stay as time in A, 32 lengths of 0.0625 s.
  engine.Animation().Update(4.0f);
  EXPECT_TRUE(a.animator->IsInState("A"));
  EXPECT_EQ(a.animator->NormalizedTime(), 32.0f);  // the 2 s left after 32 exits
  // The overdue exit is taken at the start of this step and the surplus time in A is dropped: B
  // begins at 0 and gets just this step, half its length. The next half completes B, and A is
  // entered with nothing left over.
  engine.Animation().Update(0.03125f);
  EXPECT_TRUE(a.animator->IsInState("B"));
  EXPECT_EQ(a.animator->NormalizedTime(), 0.5f);
  engine.Animation().Update(0.03125f);
  EXPECT_TRUE(a.animator->IsInState("A"));
  EXPECT_EQ(a.animator->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorFixture, LoopingExitTimeWaitsForItsPointInALoopOnceTheConditionHolds) {
  Load(R"({
    "clips": [{ "name": "Swing", "length": 0.5, "loop": true }, { "name": "Rest", "length": 1, "loop": true }],
    "controllers": [{
      "name": "Swinger",
      "parameters": [{ "name": "Stop", "type": "bool" }],
      "states": [{ "name": "Attack", "clip": "Swing" }, { "name": "Idle", "clip": "Rest" }],
      "transitions": [{ "from": "Attack", "to": "Idle", "exitTime": 0.5,
                        "conditions": [{ "parameter": "Stop", "mode": "If" }] }]
    }]
  })");
  Actor a = Spawn("Swinger");
  // Goes to 0.75 loops before the condition is set, so the exit point at 0.5 of the first loop is
  // already behind. The transition must wait for 1.5 loops: the next steps reach 1.0, 1.25 and
  // 1.5.
  engine.Animation().Update(0.375f);
  a.animator->SetBool("Stop", true);
  const std::vector<std::pair<float, const char*>> steps = {{0.125f, "Attack"}, {0.125f, "Attack"}, {0.125f, "Idle"}};
  for (const auto& [dt, state] : steps) {
    engine.Animation().Update(dt);
    EXPECT_EQ(a.animator->CurrentStateName(), state) << "at " << a.animator->NormalizedTime();
  }
  EXPECT_EQ(a.animator->NormalizedTime(), 0.0f);  // left exactly at 1.5 loops
}

TEST_F(AnimatorFixture, OneShotClipHoldsItsLastFrameWhileNormalizedTimeGrows) {
  Load(R"({ "clips": [{ "name": "Die", "length": 0.5,
              "sprites": [{ "path": "", "keys": [[0, "die_0"], [0.25, "die_1"]] }] }],
            "controllers": [{ "name": "Dier", "states": [{ "name": "Die", "clip": "Die" }] }] })");
  AddSprites({"die_0", "die_1"});
  Actor a = Spawn("Dier");
  // 1 s is twice the clip's length. A wrapped time would show "die_0" again, so "die_1" proves
  // that the pose is held at the end while the normalized time runs on to 2.
  engine.Animation().Update(1.0f);
  EXPECT_EQ(a.animator->NormalizedTime(), 2.0f);
  EXPECT_EQ(a.object->GetComponent<SpriteRenderer>()->sprite->name, "die_1");
}

TEST_F(AnimatorFixture, ClipSetSwapKeepsStateAndTimeAndPlaysTheReplacement) {
  Load(R"({
    "clips": [
      { "name": "Swing", "length": 0.5, "loop": true, "events": [{ "time": 0.25, "function": "Hit" }],
        "sprites": [{ "path": "", "keys": [[0, "plain_0"], [0.25, "plain_1"]] }] },
      { "name": "Swing_Plate", "length": 0.5, "loop": true, "events": [{ "time": 0.25, "function": "PlateHit" }],
        "sprites": [{ "path": "", "keys": [[0, "plate_0"], [0.25, "plate_1"]] }] },
      { "name": "Swing_Slow", "length": 1, "loop": true }
    ],
    "controllers": [{ "name": "Knight", "states": [{ "name": "Attack", "clip": "Swing" }] }],
    "clipSets": [
      { "name": "Plate", "controller": "Knight", "clips": { "Swing": "Swing_Plate" } },
      { "name": "Slow", "controller": "Knight", "clips": { "Swing": "Swing_Slow" } }
    ]
  })");
  AddSprites({"plain_0", "plain_1", "plate_0", "plate_1"});
  Actor a = Spawn("Knight", {"Hit", "PlateHit"});
  auto* body = a.object->GetComponent<SpriteRenderer>();
  engine.Animation().Update(0.125f);
  EXPECT_EQ(body->sprite->name, "plain_0");

  // The swap keeps the position as a share of the clip. At 0.25 the hit, which lies at 0.5, is
  // still ahead, so the next update passes it once, and just the replacement's event is heard.
  a.animator->SetClipSet(library.FindClipSet("Plate"));
  EXPECT_TRUE(a.animator->IsInState("Attack"));
  EXPECT_EQ(a.animator->NormalizedTime(), 0.25f);
  engine.Animation().Update(0.25f);
  EXPECT_EQ(a.recorder->heard, std::vector<std::string>{"PlateHit"});
  EXPECT_EQ(body->sprite->name, "plate_1");

  a.animator->SetClipSet(library.FindClipSet("Slow"));  // another length: the same point of the swing
  EXPECT_EQ(a.animator->NormalizedTime(), 0.75f);
  EXPECT_EQ(a.animator->CurrentClip()->name, "Swing_Slow");
  // A null set brings back the controller's own clips, again at the same share of the clip.
  a.animator->SetClipSet(nullptr);
  EXPECT_EQ(a.animator->CurrentClip()->name, "Swing");
  EXPECT_EQ(a.animator->NormalizedTime(), 0.75f);
}

// `action` runs once, from within the first event of the actor's clip. `expected` lists everything
// heard from then on, including that first event.
struct HandlerCase {
  const char* name;
  std::function<void(Engine&, Actor&)> action;
  std::vector<std::string> expected;
};

// One step of 1 s would pass all three events. What the handler of "a" does decides whether "b"
// and "c" still come: they are dropped once the animator is gone, disabled or in another state,
// but merely changing a parameter does not cut the step short.
TEST_F(AnimatorFixture, HandlerThatDestroysOrRedirectsStopsTheRestOfTheStep) {
  Load(R"({
    "clips": [
      { "name": "Busy", "length": 1,
        "events": [{ "time": 0.25, "function": "a" }, { "time": 0.5, "function": "b" }, { "time": 0.75, "function": "c" }] },
      { "name": "Other", "length": 1, "events": [{ "time": 0, "function": "o" }] }
    ],
    "controllers": [{ "name": "Busy", "parameters": [{ "name": "f", "type": "float" }],
                      "states": [{ "name": "Busy", "clip": "Busy" }, { "name": "Other", "clip": "Other" }] }]
  })");
  const std::vector<HandlerCase> cases = {
      {"destroys the object", [](Engine& e, Actor& a) { e.Destroy(a.object); }, {"a"}},
      {"destroys the animator", [](Engine& e, Actor& a) { e.Destroy(a.animator); }, {"a"}},
      {"plays another state", [](Engine&, Actor& a) { a.animator->Play("Other"); }, {"a", "o"}},
      {"disables the animator", [](Engine&, Actor& a) { a.animator->enabled(false); }, {"a"}},
      {"sets a parameter", [](Engine&, Actor& a) { a.animator->SetFloat("f", 2); }, {"a", "b", "c"}},
  };
  for (const HandlerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Actor a = Spawn("Busy", {"a", "b", "c", "o"});
    // Kept outside the recorder, because the recorder goes away with the object in the first case
    // and its own list could not be read afterwards.
    std::vector<std::string> heard;
    bool acted = false;
    a.recorder->then = [&](const AnimationEvent& e) {
      heard.push_back(e.function);
      if (!acted) c.action(engine, a);
      acted = true;
    };
    engine.Animation().Update(1.0f);
    // A second update shows that the dropped events do not arrive late either.
    engine.Animation().Update(0.5f);
    EXPECT_EQ(heard, c.expected);
    engine.Destroy(a.object);
    engine.Step();
    // No case may leave an animator registered with the system, whichever way it was destroyed or
    // stopped.
    EXPECT_EQ(engine.Animation().AnimatorCount(), 0u);
    EXPECT_EQ(scene->Find("actor"), nullptr);
  }
}

TEST_F(AnimatorFixture, SpritesAndCurvesArePosedAtTheClipTime) {
  Load(R"({ "clips": [{ "name": "Pose", "length": 1,
    "sprites": [{ "path": "", "keys": [[0, "pose_0"], [0.5, "pose_1"]] }],
    "curves": [
      { "path": "Arm/Hand", "property": "localRotation", "keys": [[0, 0], [1, 90]] },
      { "path": "", "property": "localScale.x", "keys": [[0, 1], [1, 2]] },
      { "path": "", "property": "color.a", "keys": [[0, 1], [0.5, 1], [0.5, 0]] }
    ] }],
    "controllers": [{ "name": "Pose", "states": [{ "name": "Pose", "clip": "Pose" }] }] })");
  AddSprites({"pose_0", "pose_1"});
  Actor a = Spawn("Pose");
  // Curve paths are relative to the animator's object, so "Arm/Hand" is a grandchild of the actor.
  // Both are created after the animator but before the first update.
  GameObject& hand = scene->CreateObject("Hand", &scene->CreateObject("Arm", a.object));
  auto* body = a.object->GetComponent<SpriteRenderer>();
  struct Expect {
    float step;
    const char* sprite;
    float rotation, scaleX, alpha;
  };
  // The steps add up to 0.25, 0.5 and 1.5 s. Rotation is interpolated, 90 degrees times 0.25
  // giving 22.5. Alpha has two keys at 0.5 s, of which the later one holds at that exact time,
  // making a jump from 1 to 0. Past the end the last values stay.
  for (const Expect& e : std::vector<Expect>{{0.25f, "pose_0", 22.5f, 1.25f, 1}, {0.25f, "pose_1", 45, 1.5f, 0},
                                             {1.0f, "pose_1", 90, 2, 0}}) {
    engine.Animation().Update(e.step);
    SCOPED_TRACE(a.animator->NormalizedTime());
    EXPECT_EQ(body->sprite->name, e.sprite);
    EXPECT_FLOAT_EQ(hand.transform.localRotation, e.rotation);
    EXPECT_FLOAT_EQ(a.object->transform.localScale.x, e.scaleX);
    EXPECT_FLOAT_EQ(body->color.a, e.alpha);
  }
}

// Many loops in, and after a swap to a clip of another length, the pose is that of the exact
// point in the loop.
TEST_F(AnimatorFixture, LoopingPoseFollowsTheLoopAcrossManyLoopsAndAClipOfAnotherLength) {
  Load(R"({
    "clips": [
      { "name": "Wide", "length": 0.5, "loop": true,
        "curves": [{ "path": "", "property": "localPosition.x", "keys": [[0, 0], [0.5, 50]] }] },
      { "name": "Narrow", "length": 0.375, "loop": true,
        "curves": [{ "path": "", "property": "localPosition.x", "keys": [[0, 0], [0.375, 37.5]] }] }
    ],
    "controllers": [{ "name": "Swayer", "states": [{ "name": "Sway", "clip": "Wide" }] }],
    "clipSets": [{ "name": "Narrow", "controller": "Swayer", "clips": { "Wide": "Narrow" } }]
  })");
  Actor a = Spawn("Swayer");
  // A reference to the live transform, so each check below reads the pose written by the latest
  // update.
  const float& x = a.object->transform.localPosition.x;
  for (int step = 1; step <= 6; ++step) {
    engine.Animation().Update(0.125f);
    // Both clips move 100 units per second. A step of 0.125 s is 12.5 units and four steps make a
    // loop, so step 5 stands at 12.5 again.
    EXPECT_FLOAT_EQ(x, static_cast<float>(step % 4) * 12.5f) << "step " << step;
  }
  a.animator->SetClipSet(library.FindClipSet("Narrow"));  // 1.5 loops in: 0.5625 s of the narrow clip
  for (int step = 1; step <= 60; ++step) {
    engine.Animation().Update(0.0625f);
    // 0.5625 s are 9 steps of 0.0625 s and a loop of the narrow clip is 6 steps, so the first step
    // after the swap gives 10 % 6 = 4, which is 25 units.
    EXPECT_FLOAT_EQ(x, static_cast<float>((9 + step) % 6) * 6.25f) << "step " << step;
  }
}

// A figure in a menu is an interface picture; a sprite track drives it as it drives a renderer.
TEST_F(AnimatorFixture, SpriteTrackDrivesAnInterfacePictureWithoutARenderer) {
  Load(R"({ "clips": [{ "name": "Wave", "length": 1, "loop": true,
    "sprites": [{ "path": "", "keys": [[0, "wave_0"], [0.5, "wave_1"]] }] }],
    "controllers": [{ "name": "Wave", "states": [{ "name": "Wave", "clip": "Wave" }] }] })");
  AddSprites({"wave_0", "wave_1"});
  // Started before the animator exists, so that a complaint about the absent sprite renderer would
  // be caught at any point.
  LogCapture log;
  GameObject& figure = scene->CreateObject("figure");
  auto& picture = figure.AddComponent<Image>();
  figure.AddComponent<Animator>(library.FindController("Wave"));
  for (const char* expected : {"wave_0", "wave_1", "wave_0"}) {
    // Two updates per round, with the check between them, look at 0.25, 0.75 and 1.25 s: each well
    // inside a key's span, the last one after the loop has wrapped.
    engine.Animation().Update(0.25f);
    ASSERT_TRUE(picture.sprite);
    EXPECT_EQ(picture.sprite->name, expected);
    engine.Animation().Update(0.25f);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AnimatorFixture, MissingSpriteOrChildIsALoggedErrorAndTheRestStillPlays) {
  // Loading accepts this document although neither the sprite nor the child exists; both are
  // looked up when the clip is played on an object.
  Load(R"({ "clips": [{ "name": "Broken", "length": 1,
    "sprites": [{ "path": "", "keys": [[0, "ghost"], [0.5, "real"]] }],
    "curves": [{ "path": "Nowhere", "property": "localRotation", "keys": [[0, 0]] }] }],
    "controllers": [{ "name": "Broken", "states": [{ "name": "Broken", "clip": "Broken" }] }] })");
  AddSprites({"real"});
  LogCapture log;
  Actor a = Spawn("Broken", {}, "statue");
  auto* body = a.object->GetComponent<SpriteRenderer>();
  // The missing sprite poses as no picture at all, and the curve without a target is left out.
  // Neither stops the later key "real" from being shown.
  engine.Animation().Update(0.25f);
  EXPECT_EQ(body->sprite, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"statue\": clip \"Broken\": sprite track \"\" key 0: no sprite \"ghost\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no object at path \"Nowhere\""));
  engine.Animation().Update(0.5f);
  EXPECT_EQ(body->sprite->name, "real");
  EXPECT_EQ(log.Count(LogLevel::Error), 2);  // bound once, not every frame
  EXPECT_EQ(library.MissingSprites(engine.Render()), std::vector<std::string>{"ghost"});  // the content check
}

TEST_F(AnimatorFixture, EventWithoutHandlerWarnsOncePerFunction) {
  LoadFighter();
  LogCapture log;
  // Built by hand because Spawn would add a recorder, and this object must have no handler for
  // "Hit".
  GameObject& mute = scene->CreateObject("mute");
  scene->CreateObject("Sword", &mute);
  mute.AddComponent<SpriteRenderer>();
  mute.AddComponent<Animator>(library.FindController("Fighter")).SetBool("Attack", true);
  // Four hits fall in these 2 s, yet there is a single warning.
  engine.RunFor(2.0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"mute\": animation event \"Hit\" of clip \"Fighter_Attack\" has no handler"));
}

// Two ways of stopping are covered: `fresh` through its object and `kept` through the component
// itself. By default an animator loses its state, time and parameters when it comes back;
// keepStateOnDisable keeps them.
TEST_F(AnimatorFixture, InactiveOrDisabledAnimatorStandsStillAndStartsOverWhenEnabled) {
  LoadFighter();
  Actor fresh = SpawnFighter("fresh");
  Actor kept = SpawnFighter("kept");
  kept.animator->keepStateOnDisable = true;
  for (Actor* a : {&fresh, &kept}) a->animator->SetBool("Attack", true);
  // Halfway to the first hit at 0.25 s, so any hit counted after the next second would mean that
  // an animator ran while it was stopped.
  engine.RunFor(0.125);
  fresh.object->SetActive(false);
  kept.animator->enabled(false);
  engine.RunFor(1.0);
  EXPECT_EQ(fresh.recorder->Count("Hit") + kept.recorder->Count("Hit"), 0);

  // No step is run between this reading and the checks, so they show what enabling itself does.
  // The check that the time is above 0 matters: otherwise an animator that started over would pass
  // the comparison as well.
  const float keptTime = kept.animator->NormalizedTime();
  fresh.object->SetActive(true);
  kept.animator->enabled(true);
  EXPECT_TRUE(fresh.animator->IsInState("Idle"));
  EXPECT_FALSE(fresh.animator->GetBool("Attack"));
  EXPECT_EQ(fresh.animator->NormalizedTime(), 0);
  EXPECT_TRUE(kept.animator->IsInState("Attack"));
  EXPECT_GT(keptTime, 0);
  EXPECT_EQ(kept.animator->NormalizedTime(), keptTime);
}

TEST_F(AnimatorFixture, UnscaledAnimatorPlaysWhileTheGameIsPaused) {
  LoadFighter();
  Actor game = SpawnFighter("game");
  Actor menu = SpawnFighter("menu");
  menu.animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  for (Actor* a : {&game, &menu}) a->animator->SetBool("Attack", true);
  // With the scale at 0, scaled time stands still while frames go on. The unscaled animator gets
  // the full second, with hits at 0.25 and 0.75 s.
  engine.time.timeScale = 0;
  engine.RunFor(1.0);
  EXPECT_EQ(game.recorder->Count("Hit"), 0);
  EXPECT_TRUE(game.animator->IsInState("Idle"));  // not even a transition while paused
  EXPECT_EQ(menu.recorder->Count("Hit"), 2);
}

TEST_F(AnimatorFixture, MisusedParameterWarnsOnceAndChangesNothing) {
  LoadFighter();
  Actor a = SpawnFighter();
  LogCapture log;
  // Four wrong calls give two warnings, one per parameter name: the second wrong use of "Attack"
  // stays silent although it differs in type from the first. Reading an unknown float gives 0.
  a.animator->SetFloat("AttackSpeed", 2);
  a.animator->SetFloat("AttackSpeed", 3);
  a.animator->SetFloat("Attack", 1);
  a.animator->SetTrigger("Attack");
  EXPECT_EQ(a.animator->GetFloat("AttackSpeed"), 0);
  EXPECT_FALSE(a.animator->GetBool("Attack"));
  EXPECT_EQ(a.animator->GetFloat("AttackSpeedMultiplier"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no parameter \"AttackSpeed\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter \"Attack\" is a bool, not a float"));
}

TEST_F(AnimatorFixture, FloatConditionsPickTheStateOneTransitionPerStep) {
  Load(R"({
    "clips": [{ "name": "Loop", "length": 1, "loop": true }],
    "controllers": [{
      "name": "Mover",
      "parameters": [{ "name": "Speed", "type": "float" }],
      "states": [{ "name": "Idle", "clip": "Loop" }, { "name": "Walk", "clip": "Loop" }, { "name": "Run", "clip": "Loop" }],
      "transitions": [
        { "from": "Any State", "to": "Run", "conditions": [{ "parameter": "Speed", "mode": "Greater", "threshold": 2 }] },
        { "from": "Idle", "to": "Walk", "conditions": [{ "parameter": "Speed", "mode": "Greater", "threshold": 0.1 }] },
        { "from": "Walk", "to": "Idle", "conditions": [{ "parameter": "Speed", "mode": "Less", "threshold": 0.1 }] },
        { "from": "Run", "to": "Walk", "conditions": [{ "parameter": "Speed", "mode": "Less", "threshold": 2 }] }
      ]
    }]
  })");
  Actor a = Spawn("Mover");
  // The normalized time tells a state that was entered anew from one that went on: each step of
  // 0.25 s in a 1 s loop shows 0.25 after a transition and more without one.
  struct Step {
    float speed;
    const char* state;
    float normalizedTime;
  };
  const std::vector<Step> steps = {
      {0.05f, "Idle", 0.25f}, {1, "Walk", 0.25f}, {3, "Run", 0.25f},
      {3, "Run", 0.5f},  // a transition from any state does not restart its own state
      {0, "Walk", 0.25f}, {0, "Idle", 0.25f},
  };
  for (const Step& s : steps) {
    // A speed of 0 in the Run state also meets the condition from Walk to Idle, but one step goes
    // just as far as Walk, and the next one goes to Idle.
    a.animator->SetFloat("Speed", s.speed);
    engine.Animation().Update(0.25f);
    SCOPED_TRACE(s.speed);
    EXPECT_EQ(a.animator->CurrentStateName(), s.state);
    EXPECT_FLOAT_EQ(a.animator->NormalizedTime(), s.normalizedTime);
  }
}

// `set` is called between two updates, after a stretch in which no parameter was touched.
struct ParameterCase {
  const char* name;
  std::function<void(Animator&)> set;
  const char* state;  ///< after the next step
};

// However long the conditions have stood still, a parameter changed by code or by a handler is
// seen by the next step, and one set back before it is not.
TEST_F(AnimatorFixture, AParameterChangedAfterQuietFramesIsSeenByTheNextStep) {
  Load(R"({
    "clips": [{ "name": "Loop", "length": 1, "loop": true, "events": [{ "time": 0.5, "function": "Half" }] }],
    "controllers": [{
      "name": "Watcher",
      "parameters": [{ "name": "Flag", "type": "bool" }, { "name": "Count", "type": "int" },
                     { "name": "Amount", "type": "float" }, { "name": "Go", "type": "trigger" }],
      "states": [{ "name": "Wait", "clip": "Loop" }, { "name": "Flagged", "clip": "Loop" },
                 { "name": "Counted", "clip": "Loop" }, { "name": "Measured", "clip": "Loop" },
                 { "name": "Went", "clip": "Loop" }],
      "transitions": [
        { "from": "Wait", "to": "Flagged", "conditions": [{ "parameter": "Flag", "mode": "If" }] },
        { "from": "Wait", "to": "Counted", "conditions": [{ "parameter": "Count", "mode": "Equals", "threshold": 3 }] },
        { "from": "Wait", "to": "Measured", "conditions": [{ "parameter": "Amount", "mode": "Greater", "threshold": 0.5 }] },
        { "from": "Any State", "to": "Went", "conditions": [{ "parameter": "Go", "mode": "If" }] }
      ]
    }]
  })");
  const std::vector<ParameterCase> cases = {
      {"bool", [](Animator& a) { a.SetBool("Flag", true); }, "Flagged"},
      {"int", [](Animator& a) { a.SetInteger("Count", 3); }, "Counted"},
      {"float", [](Animator& a) { a.SetFloat("Amount", 0.75f); }, "Measured"},
      {"trigger", [](Animator& a) { a.SetTrigger("Go"); }, "Went"},
      {"bool set back", [](Animator& a) {
         a.SetBool("Flag", true);
         a.SetBool("Flag", false);
       }, "Wait"},
      {"trigger reset", [](Animator& a) {
         a.SetTrigger("Go");
         a.ResetTrigger("Go");
       }, "Wait"},
  };
  for (const ParameterCase& c : cases) {
    SCOPED_TRACE(c.name);
    Actor a = Spawn("Watcher", {"Half"});
    // Five updates reach 0.625 s in Wait. No parameter changes in them, so conditions found false
    // earlier must be looked at again once `set` has run.
    for (int i = 0; i < 5; ++i) engine.Animation().Update(0.125f);
    c.set(*a.animator);
    engine.Animation().Update(0.125f);
    EXPECT_EQ(a.animator->CurrentStateName(), c.state);
    engine.Destroy(a.object);
    engine.Step();
  }

  Actor a = Spawn("Watcher", {"Half"});
  // Here the change comes from inside a step, after that step has already looked at the
  // transitions.
  a.recorder->then = [&](const AnimationEvent&) { a.animator->SetBool("Flag", true); };
  for (int i = 0; i < 3; ++i) engine.Animation().Update(0.125f);
  engine.Animation().Update(0.25f);  // passes the event: the step that raised it stays
  EXPECT_TRUE(a.animator->IsInState("Wait"));
  engine.Animation().Update(0.125f);
  EXPECT_TRUE(a.animator->IsInState("Flagged"));
}

// `error` is compared as a prefix, so a row can leave off the tail of a message, such as the
// parser's own words.
struct BadDocument {
  const char* json;
  const char* error;  ///< the whole message or its start, naming the file and the entry
};

// Each row holds one mistake and otherwise relies on the clip "Good", loaded beforehand, so that a
// controller is not refused for an unknown clip as well.
TEST_F(AnimatorFixture, BadDocumentIsAnErrorNamingFileAndEntryAndTheSoundEntriesStay) {
  const std::vector<BadDocument> cases = {
      {R"({ "clips": [{ "name": "X", "length": 1 }, )", "bad.json: not valid JSON"},
      {R"({ "clip": [] })", "bad.json: unknown key \"clip\""},
      {R"({ "clips": [{ "length": 1 }] })", "bad.json: clip 0: has no name"},
      {R"({ "clips": [{ "name": "X", "lenght": 1 }] })", "bad.json: clip \"X\": unknown key \"lenght\""},
      {R"({ "clips": [{ "name": "X" }] })", "bad.json: clip \"X\": missing \"length\""},
      {R"({ "clips": [{ "name": "X", "length": 0 }] })", "bad.json: clip \"X\": length 0.0 s must be more than 0"},
      {R"({ "clips": [{ "name": "X", "length": 1, "events": [{ "time": 2, "function": "Hit" }] }] })",
       "bad.json: clip \"X\": event 0 \"Hit\" at 2.0 s lies outside the clip (0 to 1.0 s)"},
      {R"({ "clips": [{ "name": "X", "length": 1, "curves": [{ "property": "size", "keys": [[0, 1]] }] }] })",
       "bad.json: clip \"X\": curve \"\" size: unknown property \"size\""},
      {R"({ "clips": [{ "name": "X", "length": 1, "sprites": [{ "keys": [[0, 3]] }] }] })",
       "bad.json: clip \"X\": sprite track \"\": key 0 must be a pair [time, value]"},
      {R"({ "controllers": [{ "name": "C", "states": [{ "name": "S", "clip": "Nope" }] }] })",
       "bad.json: controller \"C\": state \"S\": unknown clip \"Nope\""},
      {R"({ "controllers": [{ "name": "C", "defaultState": "T", "states": [{ "name": "S", "clip": "Good" }] }] })",
       "bad.json: controller \"C\": unknown default state \"T\""},
      {R"({ "controllers": [{ "name": "C", "states": [{ "name": "S", "clip": "Good", "speedParameter": "Fast" }] }] })",
       "bad.json: controller \"C\": state \"S\": unknown speed parameter \"Fast\""},
      {R"({ "controllers": [{ "name": "C", "parameters": [{ "name": "On", "type": "bool" }],
            "states": [{ "name": "S", "clip": "Good" }],
            "transitions": [{ "from": "S", "to": "S", "conditions": [{ "parameter": "On", "mode": "Greater" }] }] }] })",
       "bad.json: controller \"C\": transition 0 (S -> S): parameter \"On\" is a bool or trigger; use If or IfNot"},
      {R"({ "controllers": [{ "name": "C", "parameters": [{ "name": "On", "type": "switch" }],
            "states": [{ "name": "S", "clip": "Good" }] }] })",
       "bad.json: controller \"C\": parameter \"On\": unknown type \"switch\""},
      {R"({ "clipSets": [{ "name": "Set", "clips": { "Good": "Missing" } }] })",
       "bad.json: clip set \"Set\": unknown clip \"Missing\""},
  };
  for (const BadDocument& c : cases) {
    SCOPED_TRACE(c.json);
    // A library of its own for every row, so that the errors and names of one row cannot satisfy
    // the next.
    AnimationLibrary fresh;
    ASSERT_TRUE(fresh.LoadString(R"({ "clips": [{ "name": "Good", "length": 1 }] })", "good.json"));
    LogCapture log;
    EXPECT_FALSE(fresh.LoadString(c.json, "bad.json"));
    const auto& errors = fresh.Errors();
    // Looks through all the errors, so their order is not tested. The same text must also have
    // reached the log.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.starts_with(c.error); }))
        << (errors.empty() ? "no error" : errors[0]);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    EXPECT_NE(fresh.FindClip("Good"), nullptr);
    // A controller with a mistake is left out entirely, while content from the earlier document
    // stays.
    EXPECT_EQ(fresh.FindController("C"), nullptr);
  }
}

TEST_F(AnimatorFixture, DirectoryLoadResolvesNamesAcrossFilesAndNamesTheBadFile) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "animator_library";
  // Clears what an interrupted earlier run may have left, since any stray file would be loaded as
  // well.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "more");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the library reads it.
  const auto write = [&](const std::filesystem::path& file, std::string_view text) { std::ofstream(dir / file) << text; };
  // The controller and its clip lie in different files, one of them in a subdirectory, so the name
  // "A" must resolve whichever file is read first. The text file must be passed over: read as a
  // document, it would add a second error.
  write("b_controller.json", R"({ "controllers": [{ "name": "C", "states": [{ "name": "S", "clip": "A" }] }] })");
  write("more/a_clips.json", R"({ "clips": [{ "name": "A", "length": 1 }, { "name": "B", "length": -1 }] })");
  write("notes.txt", "not a document");
  LogCapture log;
  EXPECT_FALSE(library.LoadDirectory(dir));
  EXPECT_NE(library.FindController("C"), nullptr);
  EXPECT_NE(library.FindClip("A"), nullptr);
  EXPECT_EQ(library.FindClip("B"), nullptr);
  // An ASSERT, because the next line reads the first entry. The one error is clip "B"; its
  // neighbour "A" in the same file was still accepted.
  ASSERT_EQ(library.Errors().size(), 1u);
  EXPECT_EQ(library.Errors()[0], (dir / "more/a_clips.json").string() + ": clip \"B\": length -1.0 s must be more than 0");
  // A directory that does not exist is a failed load, not an empty one.
  EXPECT_FALSE(library.LoadDirectory(dir / "absent"));
  std::filesystem::remove_all(dir);
}
