/*
 * Samples EaseEvaluate at chosen points and checks the curves' end points, their values at one
 * half, and their range and direction over a fine sweep. One list of curves drives the end-point
 * and sweep tests, and two predicates pick out the curves whose shape needs other limits in the
 * sweep.
 */
#include "platform/tween/Ease.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// The loops below see only what is listed here, so a curve left out goes untested by them without
// any failure.
const std::vector<Ease> kAllEases = {
    Ease::Linear,    Ease::InQuad,     Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,     Ease::OutCubic,
    Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,  Ease::InOutQuart, Ease::InOutQuint,  Ease::OutCirc,
    Ease::InOutSine, Ease::InOutExpo,  Ease::InOutBack, Ease::InOutBounce, Ease::OutBounce,  Ease::Flash,
};

bool Overshoots(Ease ease) { return ease == Ease::InOutBack; }
bool Bounces(Ease ease) { return ease == Ease::OutBounce || ease == Ease::InOutBounce; }

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOneEvenOutsideItsRange) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_EQ(EaseEvaluate(ease, 0), 0.f);
    EXPECT_EQ(EaseEvaluate(ease, 1), 1.f);
    EXPECT_EQ(EaseEvaluate(ease, -0.5f), 0.f);
    EXPECT_EQ(EaseEvaluate(ease, 1.5f), 1.f);
  }
}

TEST(Ease, HalfwayValuesMatchTheTextbookCurves) {
  struct Case {
    Ease ease;
    float atHalf;
  };
  // For example OutQuad gives 1 - 0.5 * 0.5 = 0.75, and OutCirc gives sqrt(1 - 0.5 * 0.5) =
  // sqrt(0.75).
  const Case cases[] = {
      {Ease::Linear, 0.5f},      {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},   {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},  {Ease::InQuart, 0.0625f},    {Ease::OutQuart, 0.9375f},
      {Ease::InOutQuart, 0.5f},  {Ease::InOutQuint, 0.5f},    {Ease::OutCirc, std::sqrt(0.75f)},
      {Ease::InOutSine, 0.5f},   {Ease::InOutExpo, 0.5f},     {Ease::InOutBack, 0.5f},
      {Ease::InOutBounce, 0.5f}, {Ease::OutBounce, 0.765625f}, {Ease::Flash, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(EaseEvaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
  }
}

TEST(Ease, OnlyBackLeavesTheRangeAndSmoothCurvesNeverGoBack) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    float previous = 0, lowest = 0, highest = 0;
    for (int i = 1; i <= 1000; ++i) {
      const float v = EaseEvaluate(ease, i / 1000.f);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
      // A bounce falls back between hits and an overshoot dips below its start, so neither can be
      // held to rising values. The 1e-6 allows for float rounding.
      if (!Overshoots(ease) && !Bounces(ease)) {
        EXPECT_GE(v, previous - 1e-6f) << "at " << i / 1000.f;
      }
      previous = v;
    }
    if (Overshoots(ease)) {
      // Both extremes start at 0, so these limits pass only if some sample really went past each
      // end by more than 0.05.
      EXPECT_LT(lowest, -0.05f);
      EXPECT_GT(highest, 1.05f);
    } else {
      EXPECT_GE(lowest, 0.f);
      EXPECT_LE(highest, 1.f + 1e-6f);
    }
  }
}

TEST(Ease, FlashIsAHardStepAtTheHalf) {
  EXPECT_EQ(EaseEvaluate(Ease::Flash, 0.25f), 0.f);
  EXPECT_EQ(EaseEvaluate(Ease::Flash, 0.4999f), 0.f);
  EXPECT_EQ(EaseEvaluate(Ease::Flash, 0.5f), 1.f);
  EXPECT_EQ(EaseEvaluate(Ease::Flash, 0.75f), 1.f);
}
