/*
 * Checks how the engine runs components: when their hooks fire, in what order they update, and
 * what happens when objects are switched off, destroyed or carried over a scene load. Journal
 * components append each hook call to the fixture's log, and the tests compare that log with the
 * exact sequence expected. Many tests step once to get Start out of the way and clear the log, so
 * that the comparison covers just the frames of interest. The last tests cover background loading
 * and the arithmetic of parent and child transforms.
 */
#include "platform/Engine.hpp"

#include <gtest/gtest.h>

#include <utility>

using namespace engine;

namespace {

/// Writes its hooks into a shared journal.
struct Journal : Component {
  // Not owned. The vector must outlive the component, since OnDisable and OnDestroy still write to
  // it.
  std::vector<std::string>* out = nullptr;
  std::string id;
  int order = 0;
  Journal(std::vector<std::string>* o, std::string i, int ord = 0) : out(o), id(std::move(i)), order(ord) {}
  void Awake() override { out->push_back(id + ".Awake"); }
  void OnEnable() override { out->push_back(id + ".OnEnable"); }
  void Start() override { out->push_back(id + ".Start"); }
  void Update() override { out->push_back(id + ".Update"); }
  void OnDisable() override { out->push_back(id + ".OnDisable"); }
  void OnDestroy() override { out->push_back(id + ".OnDestroy"); }
  // Lower numbers update earlier: -5 comes before 0, and 0 before 10.
  int ExecutionOrder() const override { return order; }
};

struct EngineFixture : ::testing::Test {
  // Declared first so that it outlives the engine, whose teardown still writes the last hooks.
  std::vector<std::string> log;
  Engine engine;
  void SetUp() override {
    // The markers tell the tests which scene's builder has run and whether its objects are still
    // there.
    engine.scenes.Register("title", [](Scene& s) { s.CreateObject("title marker"); });
    engine.scenes.Register("1 - Main Scene", [](Scene& s) { s.CreateObject("main marker"); });
    engine.scenes.LoadScene("title");
    engine.Step();
  }
  // Looked up on every call because a load replaces the active scene; a reference kept across one
  // would point at the old scene.
  Scene& scene() { return *engine.scenes.ActiveScene(); }
};

}  // namespace

// A first read: objects carry components; the engine calls their hooks frame by frame.
TEST_F(EngineFixture, TutorialAComponentLivesThroughItsHooks) {
  GameObject& hero = scene().CreateObject("hero");
  hero.tag = "Player";
  hero.AddComponent<Journal>(&log, "hero");       // Awake and OnEnable run at once
  EXPECT_EQ(log, (std::vector<std::string>{"hero.Awake", "hero.OnEnable"}));
  engine.Step();                                  // Start, then the first Update
  EXPECT_EQ(engine.FindWithTag("Player"), &hero);
  engine.Destroy(&hero);                          // removed at the end of the frame
  engine.Step();
  EXPECT_EQ(log.back(), "hero.OnDestroy");
  EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
}

TEST_F(EngineFixture, PrefabComponentsAwakeOnlyOnceTheTreeIsBuilt) {
  GameObject* seenChild = nullptr;
  struct FindsChild : Component {
    GameObject** seen;
    explicit FindsChild(GameObject** s) : seen(s) {}
    // Stores null if it runs before the tree is complete, which is what the test would catch.
    void Awake() override { *seen = gameObject().Find("body/arm"); }
  };
  GameObject& root = scene().Instantiate(
      [&](GameObject& r) {
        // Added before body and arm exist on purpose. Awake has to wait until this builder
        // returns, or the lookup finds nothing.
        r.AddComponent<FindsChild>(&seenChild);
        GameObject& body = r.GetScene().CreateObject("body", &r);
        r.GetScene().CreateObject("arm", &body);
      },
      "enemy");
  ASSERT_NE(seenChild, nullptr);
  EXPECT_EQ(seenChild->name, "arm");
  // The engine's search starts from the name of a root object, whereas GameObject::Find takes a
  // path below the object itself.
  EXPECT_EQ(engine.Find("enemy/body/arm"), seenChild);
  EXPECT_EQ(root.Find("body/missing"), nullptr);
}

TEST_F(EngineFixture, UpdatesRunInExecutionOrderThenCreationOrder) {
  // Created in the order 10, -5, 0, so running by creation order would fail the check.
  scene().CreateObject("a").AddComponent<Journal>(&log, "late", 10);
  scene().CreateObject("b").AddComponent<Journal>(&log, "early", -5);
  scene().CreateObject("c").AddComponent<Journal>(&log, "mid", 0);
  engine.Step();
  log.clear();
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"early.Update", "mid.Update", "late.Update"}));
}

// An update that wakes or stops another component decides whether that one still runs in the
// same frame: what comes later in the order does, what already had its turn waits.
TEST_F(EngineFixture, UpdatesSeeActivityChangedEarlierInTheSameFrame) {
  struct Switcher : Journal {
    std::function<void()> act;
    Switcher(std::vector<std::string>* o, std::string i, int ord) : Journal(o, std::move(i), ord) {}
    void Update() override {
      Journal::Update();
      if (act) act();
    }
  };
  GameObject& laterObject = scene().CreateObject("later");
  laterObject.AddComponent<Journal>(&log, "later", 5);
  GameObject& earlierObject = scene().CreateObject("earlier");
  Journal& earlier = earlierObject.AddComponent<Journal>(&log, "earlier", -5);
  Journal& stopped = scene().CreateObject("stopped").AddComponent<Journal>(&log, "stopped", 8);
  Switcher& switcher = scene().CreateObject("switch").AddComponent<Switcher>(&log, "switch", 0);
  // Gets every Start done while all four are active, so none shows up in the log compared below.
  engine.Step();
  laterObject.SetActive(false);
  earlier.enabled(false);
  engine.Step();

  // The switch has order 0. "later" (5) is still to come and updates in this frame, "earlier" (-5)
  // has been passed and waits for the next, and "stopped" (8) is disabled before its turn.
  switcher.act = [&] {
    laterObject.SetActive(true);
    earlier.enabled(true);
    stopped.enabled(false);
    // Destroys the component and not its object. Its last hooks are logged before later.Update,
    // while a destroyed object's hooks wait until the updates are over.
    engine.Destroy(&switcher);
  };
  log.clear();
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"switch.Update", "later.OnEnable", "earlier.OnEnable", "stopped.OnDisable",
                                           "switch.OnDisable", "switch.OnDestroy", "later.Update"}));
  log.clear();
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"earlier.Update", "later.Update"}));
}

// A component with nothing to do leaves the loop until told; it keeps its place in the order.
TEST_F(EngineFixture, APausedComponentSkipsUpdatesUntilResumed) {
  struct Sleeper : Journal {
    bool sleep = false;
    using Journal::Journal;
    void Update() override {
      Journal::Update();
      // The pause takes effect from the next frame, as the current Update is already running. That
      // is why two frames log the sleeper once and "after" twice.
      if (sleep) PauseUpdates();
    }
    void Wake() { ResumeUpdates(); }
  };
  Sleeper& sleeper = scene().CreateObject("sleeper").AddComponent<Sleeper>(&log, "sleeper");
  scene().CreateObject("after").AddComponent<Journal>(&log, "after");
  engine.Step();
  sleeper.sleep = true;
  log.clear();
  engine.Step();
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"sleeper.Update", "after.Update", "after.Update"}));

  sleeper.sleep = false;
  // Resuming must neither queue a second Update nor move the component behind "after".
  sleeper.Wake();
  sleeper.Wake();  // twice is once
  log.clear();
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"sleeper.Update", "after.Update"}));
}

TEST_F(EngineFixture, UpdatesSkipObjectsDestroyedOrHiddenEarlierInTheSameFrame) {
  struct Acting : Journal {
    std::function<void()> act;
    using Journal::Journal;
    void Update() override {
      Journal::Update();
      // Empties act before calling it, so the action runs in one frame and is not repeated in the
      // next.
      if (act) std::exchange(act, nullptr)();
    }
  };
  Acting& first = scene().CreateObject("first").AddComponent<Acting>(&log, "first", -1);
  GameObject& doomed = scene().CreateObject("doomed");
  doomed.AddComponent<Journal>(&log, "doomed", 1);
  // A second component on the same object shows that destruction skips both updates, then finishes
  // one component's OnDisable and OnDestroy before turning to the other.
  doomed.AddComponent<Journal>(&log, "doomed.second", 1);
  GameObject& parent = scene().CreateObject("parent");
  GameObject& hidden = scene().CreateObject("hidden");
  hidden.SetParent(&parent);
  hidden.AddComponent<Journal>(&log, "hidden", 2);
  scene().CreateObject("last").AddComponent<Journal>(&log, "last", 3);
  engine.Step();

  first.act = [&] { engine.Destroy(&doomed); };
  log.clear();
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"first.Update", "hidden.Update", "last.Update", "doomed.OnDisable",
                                           "doomed.OnDestroy", "doomed.second.OnDisable", "doomed.second.OnDestroy"}));
  // Switching off the parent reaches the child at once: hidden.OnDisable is logged in the middle
  // of the frame and its Update is skipped.
  first.act = [&] { parent.SetActive(false); };
  log.clear();
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"first.Update", "hidden.OnDisable", "last.Update"}));
}

// Waiting components are looked at again only when something changed; none may be lost on the way.
TEST_F(EngineFixture, StartWaitsForAnObjectSwitchedOffByAnEarlierStart) {
  struct Hider : Journal {
    GameObject* target = nullptr;
    using Journal::Journal;
    void Start() override {
      Journal::Start();
      target->SetActive(false);
    }
  };
  GameObject& hidden = scene().CreateObject("hidden");
  Hider& hider = scene().CreateObject("hider").AddComponent<Hider>(&log, "hider");
  hider.target = &hidden;
  // Added after the hider with the same execution order, so the hider's Start comes first and
  // switches this object off while its own Start is still pending.
  hidden.AddComponent<Journal>(&log, "hidden");
  engine.RunFor(0.5);
  EXPECT_EQ(std::count(log.begin(), log.end(), "hidden.Start"), 0);

  hidden.SetActive(true);
  // Start and the first Update happen in the same frame, which makes hidden.Update the last entry.
  engine.Step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "hidden.Start"), 1);
  EXPECT_EQ(log.back(), "hidden.Update");
  GameObject& late = scene().CreateObject("late");
  late.SetActive(false);
  Journal& lateJournal = late.AddComponent<Journal>(&log, "late");
  engine.RunFor(0.5);
  // Start needs an active object and an enabled component. Disabling the component before the
  // object is switched on swaps one obstacle for the other, so Start must still hold off.
  lateJournal.enabled(false);
  late.SetActive(true);
  engine.RunFor(0.5);
  EXPECT_EQ(std::count(log.begin(), log.end(), "late.Start"), 0);
  lateJournal.enabled(true);
  engine.Step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "late.Start"), 1);
}

TEST_F(EngineFixture, InactiveObjectsWaitForAwakeAndDeactivationStopsRoutines) {
  GameObject& parent = scene().CreateObject("parent");
  parent.SetActive(false);
  GameObject& child = scene().CreateObject("child", &parent);
  auto& j = child.AddComponent<Journal>(&log, "child");
  EXPECT_TRUE(log.empty());
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));

  int ticks = 0;
  // The counter arrives as a parameter because a coroutine copies its parameters into its own
  // frame, while a capture would live in the lambda object and depend on its lifetime.
  auto counter = [](int* t) -> Routine {
    for (;;) {
      ++*t;
      co_await NextFrame{};
    }
  };
  j.StartCoroutine(counter(&ticks));
  engine.Step();
  parent.SetActive(false);
  // Taken after the deactivation, so the check does not depend on how many ticks came before.
  // Thirty more frames must add none, even though the parent and not the child was switched off.
  const int frozen = ticks;
  engine.RunFor(0.5);
  EXPECT_EQ(ticks, frozen);
  EXPECT_EQ(log.back(), "child.OnDisable");
}

TEST_F(EngineFixture, DestroyedParentTakesItsChildrenAndReferencesGoNull) {
  GameObject& parent = scene().CreateObject("parent");
  GameObject& child = scene().CreateObject("child", &parent);
  child.AddComponent<Journal>(&log, "child");
  WeakRef<GameObject> ref(&child);
  // The child is due for removal twice, by itself and through its parent, yet OnDestroy must run
  // once.
  engine.Destroy(&child);
  engine.Destroy(&parent);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(std::count(log.begin(), log.end(), "child.OnDestroy"), 1);
}

TEST_F(EngineFixture, BackgroundLoadHoldsActivationAndKeepsPersistentObjects) {
  GameObject& keeper = scene().CreateObject("keeper");
  engine.DontDestroyOnLoad(keeper);
  scene().CreateObject("doomed").AddComponent<Journal>(&log, "doomed");
  std::string loadedName;
  engine.scenes.sceneLoaded.Subscribe([&](Scene& s, LoadSceneMode) { loadedName = s.name(); });

  auto op = engine.scenes.LoadSceneAsync("1 - Main Scene");
  ASSERT_NE(op, nullptr);
  // Set before the first frame of the load. While activation is held back, progress stops at 0.9
  // and the old scene stays active, however long the engine runs.
  op->allowSceneActivation = false;
  engine.RunFor(2.0);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(scene().name(), "title");

  op->allowSceneActivation = true;
  // One frame is enough to activate the new scene, report it through sceneLoaded and destroy the
  // old scene's objects, except for the keeper.
  engine.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(loadedName, "1 - Main Scene");
  EXPECT_NE(engine.Find("main marker"), nullptr);
  EXPECT_EQ(engine.Find("title marker"), nullptr);
  EXPECT_EQ(engine.Find("keeper"), &keeper);
  EXPECT_EQ(log.back(), "doomed.OnDestroy");
}

TEST_F(EngineFixture, WorldPositionFollowsParentScaleAndRotation) {
  GameObject& parent = scene().CreateObject("parent");
  parent.transform.localPosition = {1, 2, 0};
  parent.transform.localScale = {2, 2, 1};
  parent.transform.localRotation = 90;
  GameObject& child = scene().CreateObject("child", &parent);
  child.transform.localPosition = {1, 0, 0};
  // Scale, then rotation, then translation: (1, 0) becomes (2, 0), turns by 90 degrees to (0, 2),
  // and adding (1, 2) gives (1, 4).
  const Vector3 p = child.Position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 4, 1e-5);
  // Setting a world position has to undo the parent's transform. Here a local position of (0, -2)
  // does it: scaled to (0, -4), turned to (4, 0), moved to (5, 2).
  child.Position({5, 2, 0});
  EXPECT_NEAR(child.Position().x, 5, 1e-5);
  EXPECT_NEAR(child.Position().y, 2, 1e-5);
}
