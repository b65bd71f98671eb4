/*
 * Runs the engine frame by frame to check when timers fire and how far coroutines get. The fixture
 * loads an empty scene, steps once and puts a Probe on a new object. Tests start routines or
 * timers on it, advance with Step or RunFor, and read counters that the routines write through
 * pointers. Those counters live in the test body and must outlast every resume.
 */
#include "platform/Engine.hpp"

#include <gtest/gtest.h>

#include "platform/Log.hpp"

using namespace engine;

namespace {

struct Probe : Component {
  std::vector<std::string> log;
  // The counter shows how far the routine got: 1 once started, 2 once the wait is over.
  Routine Counting(int* counter, float wait) {
    ++*counter;
    co_await WaitForSeconds{wait};
    ++*counter;
  }
  Routine Child(std::vector<std::string>* out) {
    out->push_back("child start");
    co_await NextFrame{};
    out->push_back("child end");
  }
  Routine Parent(std::vector<std::string>* out) {
    out->push_back("parent start");
    co_await Child(out);
    out->push_back("parent end");
  }
};

struct SchedulerFixture : ::testing::Test {
  Engine engine;
  Scene* scene = nullptr;
  Probe* probe = nullptr;
  void SetUp() override {
    engine.scenes.Register("test", [](Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    scene = engine.scenes.ActiveScene();
    probe = &scene->CreateObject("probe").AddComponent<Probe>();
  }
};

}  // namespace

TEST_F(SchedulerFixture, RealTimeDelayedCallFiresWhilePausedButGameTimeWaitsStandStill) {
  engine.time.timeScale = 0;
  bool realFired = false, invoked = false;
  int counter = 0;
  // This call runs on real time, while Invoke and WaitForSeconds below follow game time, which a
  // timeScale of 0 stops.
  engine.scheduler.DelayedCall(0.5f, [&] { realFired = true; });
  probe->Invoke("x", 0.5f, [&] { invoked = true; });
  probe->StartCoroutine(probe->Counting(&counter, 0.5f));
  engine.RunFor(1.0);
  EXPECT_TRUE(realFired);
  EXPECT_FALSE(invoked);
  // StartCoroutine runs the body up to its first wait, so the first increment has already
  // happened.
  EXPECT_EQ(counter, 1);
  engine.time.timeScale = 1;
  engine.RunFor(0.5);
  EXPECT_TRUE(invoked);
  EXPECT_EQ(counter, 2);
}

TEST_F(SchedulerFixture, DelayFiresOnTheFrameItsTimeIsReached) {
  int frames = 0;
  bool fired = false;
  engine.scheduler.DelayedCall(0.5f, [&] { fired = true; });
  // The limit of 100 ends the loop if the call never fires. The expected 30 frames for 0.5 s mean
  // steps of 1/60 s.
  while (!fired && frames < 100) {
    engine.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 30);
}

TEST_F(SchedulerFixture, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  std::vector<std::string> out;
  probe->StartCoroutine(probe->Parent(&out));
  EXPECT_EQ(out, (std::vector<std::string>{"parent start", "child start"}));
  // A single step resumes the child and, once it ends, the waiting parent in the same frame.
  engine.Step();
  EXPECT_EQ(out, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
  EXPECT_EQ(engine.scheduler.RunningCount(), 0);
}

TEST_F(SchedulerFixture, StoppedRoutineAndDestroyedOwnerNeverResume) {
  int a = 0, b = 0;
  RoutineHandle h = probe->StartCoroutine(probe->Counting(&a, 0.1f));
  probe->StartCoroutine(probe->Counting(&b, 0.1f));
  probe->StopCoroutine(h);
  engine.Destroy(&probe->gameObject());
  engine.RunFor(1.0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(engine.scheduler.RunningCount(), 0);
}

TEST_F(SchedulerFixture, OwnersWithManyRoutinesAreAllStoppedWhenTheSceneGoes) {
  std::vector<int> counters(6, 0);
  for (int i = 0; i < 6; ++i) {
    Probe& p = scene->CreateObject("p" + std::to_string(i)).AddComponent<Probe>();
    p.StartCoroutine(p.Counting(&counters[i], 0.5f));
    p.StartCoroutine(p.Counting(&counters[i], 0.5f));
  }
  engine.scenes.UnloadAll();
  engine.RunFor(1.0);
  // Two routines per object each add one at the start, giving 2. A routine resumed after the
  // unload would raise its counter to 3 or 4.
  EXPECT_EQ(counters, std::vector<int>(6, 2));
  EXPECT_EQ(engine.scheduler.RunningCount(), 0);
}

TEST_F(SchedulerFixture, RepeatingInvokeAndCancel) {
  int n = 0;
  probe->InvokeRepeating("tick", 0.5f, 0.5f, [&] { ++n; });
  engine.RunFor(2.0);
  // Due at 0.5, 1.0, 1.5 and 2.0 s, so the call at the very end of the run counts too.
  EXPECT_EQ(n, 4);
  probe->CancelInvoke("tick");
  engine.RunFor(2.0);
  EXPECT_EQ(n, 4);
}
