#include "platform/animation/AnimationClip.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct Sample {
  float time;
  float value;  ///< of the curve
  int key;      ///< of the track
};

}  // namespace

// A player keeps its place in each curve and track from frame to frame: wherever the time moved
// since (on, back, far ahead, onto a jump), the answer is the one a fresh search gives.
TEST(AnimationClip, CurvesAndTracksAnswerTheSameFromAnyPlaceKept) {
  const PropertyCurve curve{"", AnimatedProperty::PositionX, {{0, 0}, {1, 10}, {1, 20}, {2, 40}}};
  const SpriteTrack track{"", {{0, "a"}, {0.5f, "b"}, {0.5f, "c"}, {1.5f, "d"}}};
  const std::vector<Sample> samples = {
      {-1, 0, 0},    {0, 0, 0},     {0.5f, 5, 2},   {0.75f, 7.5f, 2}, {1, 20, 2},     {1.5f, 30, 3},
      {2, 40, 3},    {3, 40, 3},    {0.25f, 2.5f, 0}, {1.75f, 35, 3}, {1, 20, 2},     {0.5f, 5, 2},
  };
  size_t curvePlace = 0;
  size_t trackPlace = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.time);
    EXPECT_FLOAT_EQ(curve.Evaluate(s.time, curvePlace), s.value);
    EXPECT_FLOAT_EQ(curve.Evaluate(s.time), s.value);
    EXPECT_EQ(track.KeyAt(s.time, trackPlace), s.key);
    EXPECT_EQ(track.KeyAt(s.time), s.key);
  }
}
