/*
 * Feeds FramePacer made-up frame times and checks how many fixed steps each frame owes, what is
 * carried over, and how long remains until the next step.
 */
#include "platform/backends/sdl/FramePacer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace engine;

TEST(FramePacer, OwesWholeStepsAndCarriesTheRest) {
  struct Case {
    const char* name;
    std::vector<double> elapsed;
    std::vector<int> steps;
  };
  constexpr double step = 0.01;
  // With steps of 0.01, frames of 0.004 add up to 0.012 on the third, which pays one step and
  // leaves 0.002. For the slow display, 0.025 pays two and the left-over 0.005 makes the next
  // frame 0.03, so three.
  const Case cases[] = {
      {"one step a frame", {0.01, 0.01, 0.01}, {1, 1, 1}},
      {"a fast display waits", {0.004, 0.004, 0.004, 0.004, 0.004}, {0, 0, 1, 0, 1}},
      {"a slow display catches up", {0.025, 0.025}, {2, 3}},
      {"a stall is capped and forgotten", {0.5, 0.01}, {5, 1}},
      {"a clock going backwards owes nothing", {-0.02, 0.01}, {0, 1}},
      {"nothing elapsed", {0, std::numeric_limits<double>::quiet_NaN(), 0.01}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer(step, 5);
    std::vector<int> got;
    for (double e : c.elapsed) got.push_back(pacer.Advance(e));
    EXPECT_EQ(got, c.steps);
  }
}

TEST(FramePacer, A60HertzDisplayRunsOneStepEveryFrameDespiteRounding) {
  FramePacer pacer;
  // Frame times as a steady clock reports them: the step, give or take a few microseconds.
  int total = 0, idle = 0;
  for (int i = 0; i < 600; ++i) {
    // A frame 3 microseconds short must still pay its step, or frames would alternate between none
    // and two.
    const int steps = pacer.Advance(Time::fixedDeltaTime + (i % 2 ? 3e-6 : -3e-6));
    total += steps;
    if (steps == 0) ++idle;
  }
  EXPECT_EQ(total, 600);
  EXPECT_EQ(idle, 0);
}

TEST(FramePacer, TellsHowLongUntilTheNextStep) {
  FramePacer pacer(0.02, 5);
  EXPECT_NEAR(pacer.UntilNextStep(), 0.02, 1e-12);
  pacer.Advance(0.015);
  EXPECT_NEAR(pacer.UntilNextStep(), 0.005, 1e-12);
  pacer.Advance(0.01);
  // 0.015 + 0.01 pays one step of 0.02 and keeps 0.005, which leaves 0.015 to wait.
  EXPECT_NEAR(pacer.UntilNextStep(), 0.015, 1e-12);
}
