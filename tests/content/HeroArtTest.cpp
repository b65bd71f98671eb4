/*
 * Plays the shipped hero animations in a running engine and checks the pictures, the controller's
 * parameters, the clips' timing and the events they raise. Each test gets its own engine with the
 * art painted and the animation documents read. Most then spawn an object with an animator and an
 * event log, set bools or triggers, step the engine for some seconds and read back the animator's
 * state and the number of events heard. Others inspect the controller and its clips without
 * stepping. The log counts what arrives from the moment it listens, so it is attached before the
 * steps that matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/animation/AnimationLibrary.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace fs = std::filesystem;

namespace {

// Each name is both a bool parameter and a state of the "Hero" controller, so one string serves to
// request a state and to check that it was reached.
const std::vector<std::string> kBoolStates = {"Idle", "Die", "Run", "Revive", "IntoThePortal", "Attack", "AttackRange", "AttackMagic"};
// Trigger parameters. The state a trigger plays has "Skill" put before its name: "801" leads to
// "Skill801".
const std::vector<std::string> kSkillTriggers = {"8XX", "801", "802", "803", "804", "808", "812", "816", "832", "848"};
const std::vector<std::string> kArmorSets = {"Hero_Plate", "Hero_Leather", "Hero_Cloth"};

/// Writes down the animation events its object receives.
struct EventLog : engine::Component {
  // Kept in order of arrival with repeats, which is what lets Count tell one event from two.
  std::vector<std::string> heard;

  // Only the functions named here are recorded, so a count of 0 can also mean that a name was left
  // out. The handlers keep a pointer to this component.
  void Listen(const std::set<std::string>& functions) {
    for (const std::string& f : functions) {
      OnAnimationEvent(f, [this](const engine::AnimationEvent& e) { heard.push_back(e.function); });
    }
  }
  long Count(const std::string& function) const { return std::count(heard.begin(), heard.end(), function); }
};

/// The operations the hero runs from its animations.
const std::set<std::string> kHeroEvents = {
    "Attack", "AttackRange", "AttackMagic", "FootSetpSfxPlay", "AfterDie", "SkillStart", "SkillInit",
    "Skill801ThrustUsing", "Skill801ThrustDamage", "Skill802SwingSfx", "Skill802SwordBeam", "Skill803ChargeAttack",
    "Skill804DoubleShot", "Skill808ChargeShot", "Skill812ArrowRain", "Skill816Blizzard", "Skill832PoisonCloud",
    "Skill848MeteorStrike"};

// Built anew for each test, so parameters, objects and logs never carry over from one test to
// another.
struct HeroArtFixture : ::testing::Test {
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  // Must stay declared after the engine: members are initialised in the order of declaration, and
  // this one reads the engine.
  engine::AnimationLibrary& library = engine.Animation().library;
  std::vector<std::string> sprites;

  void SetUp() override {
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    // One step lies between loading the scene and asking for the active one; the pointer is taken
    // only after it.
    engine.Step();
    scene = engine.scenes.ActiveScene();
    sprites = engine::ShapeArt::BuildFolder(engine.Render(), fs::path(SEALKEEP_SOURCE_ASSETS) / "art" / "hero");
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on a
    // half-read library.
    ASSERT_TRUE(library.LoadDirectory(fs::path(SEALKEEP_SOURCE_ASSETS) / "animation" / "hero"));
    ASSERT_TRUE(library.Errors().empty()) << library.Errors().front();
  }

  /// The hero's rig as the scene must build it: the animator on the root, its ground shadow, the
  /// pictures below "Rig", the weapon on "Hand" and the nocked arrow on "Arrow".
  engine::Animator& SpawnHero(const std::string& clipSet = "") {
    // The object names and their nesting are what the clips refer to, so renaming or moving one
    // here makes clips miss their target.
    engine::GameObject& root = scene->CreateObject("Player");
    scene->CreateObject("Shadow", &root).AddComponent<engine::SpriteRenderer>();
    engine::GameObject& rig = scene->CreateObject("Rig", &root);
    scene->CreateObject("Body", &rig).AddComponent<engine::SpriteRenderer>();
    engine::GameObject& arm = scene->CreateObject("Arm", &rig);
    arm.AddComponent<engine::SpriteRenderer>();
    engine::GameObject& hand = scene->CreateObject("Hand", &arm);
    scene->CreateObject("Arrow", &hand).AddComponent<engine::SpriteRenderer>();
    root.AddComponent<EventLog>().Listen(kHeroEvents);
    auto& animator = root.AddComponent<engine::Animator>(library.FindController("Hero"));
    // With no name given, the animator plays the controller's own clips instead of an armor's.
    if (!clipSet.empty()) animator.SetClipSet(library.FindClipSet(clipSet));
    return animator;
  }
  // Dereferences the log unchecked, so it may only be given an animator whose object carries one,
  // as SpawnHero provides.
  static EventLog& Log(engine::Animator& animator) { return *animator.gameObject().GetComponent<EventLog>(); }

  /// What the hero's state request does: one bool of the eight, the others cleared.
  static void Request(engine::Animator& animator, const std::string& state) {
    // Clearing comes first because the requested state is itself among the eight; the other way
    // round its bool would be cleared again.
    for (const std::string& b : kBoolStates) animator.SetBool(b, false);
    animator.SetBool(state, true);
  }

  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame. With a step of 0.02 s, 0.1 s gives about 5.5
    // and so 5 frames, while a plain cast could drop a quotient of 4.9999 to 4.
    const auto frames = static_cast<long>(seconds / engine::Time::fixedDeltaTime + 0.5);
    for (long i = 0; i < frames; ++i) engine.Step();
  }
};

}  // namespace

TEST_F(HeroArtFixture, EveryHeroPictureIsRegisteredAndEveryClipShowsOnlyThose) {
  for (const char* name : {"hero_plate_body", "hero_plate_arm", "hero_leather_body", "hero_leather_arm", "hero_cloth_body",
                           "hero_cloth_arm", "hero_shadow", "hero_bar_back", "hero_life_fill", "hero_mana_fill", "hero_portal"}) {
    EXPECT_NE(engine.Render().FindSprite(name), nullptr) << name;
  }
  // rfind with start position 0 matches only at the beginning of the name, so this tests the
  // prefix.
  for (const std::string& name : sprites) EXPECT_EQ(name.rfind("hero_", 0), 0u) << name;
  // This engine was given the hero folder only, so an empty list also shows that no hero clip
  // leans on the dungeon's or the enemies' pictures.
  EXPECT_TRUE(library.MissingSprites(engine.Render()).empty());
  EXPECT_NE(library.FindController("HeroPortal"), nullptr);
}

TEST_F(HeroArtFixture, ControllerHasTheHeroParametersAndAStatePerBool) {
  const auto controller = library.FindController("Hero");
  ASSERT_NE(controller, nullptr);
  // A missing parameter has index -1 and must not be used to index the list. Int is returned in
  // its place because no check below expects it, so the type comparison fails too.
  const auto type = [&](const std::string& name) {
    const int i = controller->ParameterIndex(name);
    EXPECT_GE(i, 0) << name;
    return i < 0 ? engine::AnimatorParameterType::Int : controller->parameters[size_t(i)].type;
  };
  for (const std::string& b : kBoolStates) {
    EXPECT_EQ(type(b), engine::AnimatorParameterType::Bool) << b;
    EXPECT_GE(controller->StateIndex(b), 0) << b;
  }
  for (const std::string& t : kSkillTriggers) EXPECT_EQ(type(t), engine::AnimatorParameterType::Trigger) << t;
  EXPECT_EQ(type("AttackSpeedMultiplier"), engine::AnimatorParameterType::Float);
  // With a default of 1 the attack loops run at their authored speed until something sets the
  // parameter.
  EXPECT_EQ(controller->parameters[size_t(controller->ParameterIndex("AttackSpeedMultiplier"))].defaultFloat, 1);
  EXPECT_EQ(controller->states[size_t(controller->DefaultStateIndex())].name, "Idle");
}

// A clip naming an object or picture the rig lacks logs an error when it first plays.
TEST_F(HeroArtFixture, EveryStateOfEveryArmorPosesOnlyTheRig) {
  const auto controller = library.FindController("Hero");
  ASSERT_NE(controller, nullptr);
  for (const std::string& setName : kArmorSets) {
    for (const engine::AnimatorState& state : controller->states) {
      // A new capture for each state, opened before the hero exists, so an error is reported with
      // the armor and state that caused it.
      engine::LogCapture log;
      engine::Animator& hero = SpawnHero(setName);
      Run(0.05);
      // Enters the state directly, without parameters, so states reached by a bool and states
      // reached by a trigger are covered alike.
      hero.Play(state.name);
      Run(0.1);
      for (const auto& entry : log.Entries()) {
        EXPECT_NE(entry.level, engine::LogLevel::Error) << setName << " " << state.name << ": " << entry.message;
      }
      engine.Destroy(&hero.gameObject());
    }
  }
}

// An armor changes the pictures only: a clip set that moved a hit frame or dropped an event would
// change the attack rate or lose hits with the armor.
TEST_F(HeroArtFixture, EveryArmorReplacesEveryClipWithTheSameTimingAndEvents) {
  const auto controller = library.FindController("Hero");
  ASSERT_NE(controller, nullptr);
  for (const std::string& setName : kArmorSets) {
    const auto set = library.FindClipSet(setName);
    ASSERT_NE(set, nullptr) << setName;
    for (const engine::AnimatorState& state : controller->states) {
      const auto& own = set->Resolve(state.clip);
      // The set must hold its own entry for the clip. If Resolve handed back the controller's
      // clip, the comparisons below would compare it with itself and pass.
      ASSERT_TRUE(set->clips.count(state.clip->name)) << setName << " keeps " << state.clip->name;
      EXPECT_EQ(own->length, state.clip->length) << setName << " " << state.name;
      EXPECT_EQ(own->loop, state.clip->loop) << setName << " " << state.name;
      // Fatal, because the loop below uses one index for both event lists.
      ASSERT_EQ(own->events.size(), state.clip->events.size()) << setName << " " << state.name;
      for (size_t i = 0; i < own->events.size(); ++i) {
        EXPECT_EQ(own->events[i].time, state.clip->events[i].time) << setName << " " << state.name;
        EXPECT_EQ(own->events[i].event.function, state.clip->events[i].event.function) << setName << " " << state.name;
      }
      // An event outside the hero's list would find no handler in the log, and a misspelt name
      // would go unnoticed.
      for (const engine::ClipEvent& e : own->events) EXPECT_TRUE(kHeroEvents.count(e.event.function)) << e.event.function;
    }
  }
}

// The auto-battle: each attack loop hits once per loop, faster with the speed multiplier; the run
// steps twice per loop. Counted over whole loops after the state has settled.
TEST_F(HeroArtFixture, LoopsRaiseTheirEventsOncePerLoopAtTheSpeedAsked) {
  struct Case {
    const char* state;
    const char* event;
    int perLoop;
    bool faster;  ///< plays at "AttackSpeedMultiplier"
  };
  for (const Case& c : {Case{"Attack", "Attack", 1, true}, Case{"AttackRange", "AttackRange", 1, true},
                        Case{"AttackMagic", "AttackMagic", 1, true}, Case{"Run", "FootSetpSfxPlay", 2, false}}) {
    for (const std::string& setName : kArmorSets) {
      for (const float speed : {1.0f, 2.0f}) {
        engine::Animator& hero = SpawnHero(setName);
        hero.SetFloat("AttackSpeedMultiplier", speed);
        Request(hero, c.state);
        Run(2.01);
        ASSERT_TRUE(hero.IsInState(c.state)) << c.state;
        // The speed multiplier shortens the loop: a clip of 1 s at speed 2 takes 0.5 s. The run
        // ignores the multiplier, so its loop keeps the clip's length at both speeds.
        const float loop = hero.CurrentClip()->length / (c.faster ? speed : 1);
        // Events heard while the state settled are subtracted. A window of whole loops holds the
        // same number of events wherever in the loop it starts: 5 for an attack, 5 * 2 = 10 steps
        // for the run.
        const long before = Log(hero).Count(c.event);
        Run(5 * loop);
        EXPECT_EQ(Log(hero).Count(c.event) - before, 5 * c.perLoop) << c.state << " " << setName << " x" << speed;
        engine.Destroy(&hero.gameObject());
      }
    }
  }
}

TEST_F(HeroArtFixture, DeathEndsWithOneAfterDieAndTheDeadHeroStaysDownUntilRevived) {
  engine::Animator& hero = SpawnHero("Hero_Leather");
  Request(hero, "Attack");
  Run(0.5);
  Request(hero, "Die");
  // The "Die" bool stays set all this time. A clip that looped, or a state that entered itself
  // again, would raise "AfterDie" more than once.
  Run(4);
  EXPECT_TRUE(hero.IsInState("Die"));
  EXPECT_EQ(Log(hero).Count("AfterDie"), 1);
  Request(hero, "Revive");
  Run(2);
  EXPECT_TRUE(hero.IsInState("Revive"));
  // Still the total since the spawn, so the revival must not raise the event again.
  EXPECT_EQ(Log(hero).Count("AfterDie"), 1);
}

// A skill ends a fixed time after its effect event and restores the state's loop; an event of the
// skill animation after that moment would never be raised.
TEST_F(HeroArtFixture, SkillTriggersPlayTheirEventsBeforeTheSkillEnds) {
  struct Case {
    const char* trigger;
    const char* effect;  ///< the event the end is counted from; nullptr: from the trigger
    float endsAfter;
  };
  // One case for each trigger in kSkillTriggers; a new skill needs an entry in both places.
  for (const Case& c : {Case{"8XX", nullptr, 0.5f}, Case{"801", "Skill801ThrustUsing", 0.5f},
                        Case{"802", "Skill802SwordBeam", 0.2f}, Case{"803", "Skill803ChargeAttack", 0.4f},
                        Case{"804", "Skill804DoubleShot", 0.75f}, Case{"808", "Skill808ChargeShot", 0.8f},
                        Case{"812", "Skill812ArrowRain", 1.0f}, Case{"816", "Skill816Blizzard", 1.0f},
                        Case{"832", "Skill832PoisonCloud", 1.0f}, Case{"848", "Skill848MeteorStrike", 1.5f}}) {
    const auto controller = library.FindController("Hero");
    const engine::AnimatorState& state = controller->states[size_t(controller->StateIndex(std::string("Skill") + c.trigger))];
    float end = c.endsAfter;
    for (const engine::ClipEvent& e : state.clip->events) {
      // An effect at 0.3 s with endsAfter 0.5 gives an end at 0.8 s. If the clip lacks the effect
      // event, the end is counted from the trigger, and the count of that event fails further
      // down.
      if (c.effect != nullptr && e.event.function == c.effect) end = e.time + c.endsAfter;
    }
    // Strictly before: an event exactly at the end is refused, because the skill may already have
    // been replaced by then.
    for (const engine::ClipEvent& e : state.clip->events) EXPECT_LT(e.time, end) << c.trigger << " " << e.event.function;

    // The times above come from the controller's clips while this hero plays the cloth set. That
    // works only because each armor must keep the same timing, which an earlier test checks.
    engine::Animator& hero = SpawnHero("Hero_Cloth");
    Run(0.1);
    // With no bool set, the trigger alone decides which state plays.
    for (const std::string& b : kBoolStates) hero.SetBool(b, false);
    hero.SetTrigger(c.trigger);
    Run(end);
    const EventLog& log = Log(hero);
    EXPECT_EQ(log.Count("SkillStart"), 1) << c.trigger;
    if (c.effect != nullptr) {
      EXPECT_EQ(log.Count(c.effect), 1) << c.trigger;
    }
    // Stands for the end of the skill: the state's loop is asked for again and must be back within
    // 0.1 s.
    Request(hero, "Attack");
    Run(0.1);
    EXPECT_TRUE(hero.IsInState("Attack")) << c.trigger;
    engine.Destroy(&hero.gameObject());
  }
}

// The rebirth's portal: hidden until "Enter", says once when it stands open, shrinks away at "PortalClose".
TEST_F(HeroArtFixture, PortalOpensOnEnterSaysSoOnceAndClosesOnPortalClose) {
  engine::GameObject& portal = scene->CreateObject("Portal");
  portal.AddComponent<engine::SpriteRenderer>();
  auto& log = portal.AddComponent<EventLog>();
  log.Listen({"PortalOpened"});
  auto& animator = portal.AddComponent<engine::Animator>(library.FindController("HeroPortal"));
  Run(0.5);
  // Hidden means a scale of exactly 0; the renderer itself is never switched off here.
  EXPECT_EQ(portal.transform.localScale.x, 0);
  animator.SetTrigger("Enter");
  Run(2);
  // The opening has to lead on to "Spin" by itself. Waiting 2 s also shows that the spinning does
  // not raise "PortalOpened" a second time.
  EXPECT_TRUE(animator.IsInState("Spin"));
  EXPECT_EQ(log.Count("PortalOpened"), 1);
  EXPECT_EQ(portal.transform.localScale.x, 1);
  animator.SetTrigger("PortalClose");
  Run(1);
  EXPECT_EQ(portal.transform.localScale.y, 0);
}
