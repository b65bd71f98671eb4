/*
 * Runs synthetic stereo signals through a PeakLimiter and checks level, delay, channel balance and
 * recovery of the gain. A signal is a function of frame and channel, so the same function makes
 * the input and, shifted by Latency(), the expected output. The limiter keeps its state between
 * Process calls, so a second Limit call on the same limiter continues where the first stopped.
 */
#include "platform/audio/PeakLimiter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace engine;

namespace {

constexpr int RATE = 44100;

// The name becomes part of the test's name in the suite below, where gtest accepts letters, digits
// and underscores.
struct Signal {
  std::string name;
  std::function<float(size_t frame, int channel)> sample;
};

// Feeds `frames` of the signal through the limiter in uneven chunks, as the game's frames do.
std::vector<float> Limit(PeakLimiter& limiter, const Signal& signal, size_t frames, size_t from = 0) {
  std::vector<float> all;
  // 735 frames are a sixtieth of a second at 44100 Hz; the tiny and the long chunks move the
  // borders against the signal.
  const size_t chunks[] = {735, 1, 734, 2000, 17};
  for (size_t done = 0, k = 0; done < frames; ++k) {
    // The last chunk is cut to fit: for 10000 frames, two rounds of 3487 and then 735 + 1 + 734
    // make 8444, so the next chunk is 1556, not 2000.
    const size_t n = std::min(chunks[k % std::size(chunks)], frames - done);
    std::vector<float> chunk(n * 2);
    for (size_t i = 0; i < n; ++i) {
      for (int c = 0; c < 2; ++c) chunk[i * 2 + c] = signal.sample(from + done + i, c);
    }
    limiter.Process(chunk);
    all.insert(all.end(), chunk.begin(), chunk.end());
    done += n;
  }
  return all;
}

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (const float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Sine(size_t frame, float hertz) { return std::sin(2.0f * 3.14159265f * hertz * static_cast<float>(frame) / RATE); }

class LoudSignal : public ::testing::TestWithParam<Signal> {};

}  // namespace

// However loud, steep or lopsided the input, nothing leaves above the ceiling; afterwards the
// gain comes back, so a quiet sound a second later passes at its own level.
TEST_P(LoudSignal, NeverPassesTheCeilingAndRecovers) {
  PeakLimiter limiter;
  const std::vector<float> out = Limit(limiter, GetParam(), RATE / 2);
  EXPECT_LE(Peak(out), limiter.Ceiling());
  EXPECT_GT(Peak(out), limiter.Ceiling() * 0.5f) << "limited, not silenced";

  const Signal quiet{"quiet", [](size_t frame, int) { return 0.3f * Sine(frame, 440.0f); }};
  const std::vector<float> later = Limit(limiter, quiet, RATE * 2);
  // Two floats make a frame, so RATE floats are the last half second of the two; the gain has had
  // 1.5 s to recover.
  const std::vector<float> tail(later.end() - RATE, later.end());
  EXPECT_NEAR(Peak(tail), 0.3f, 0.001f);
  EXPECT_EQ(limiter.Gain(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, LoudSignal,
    ::testing::Values(Signal{"FullScaleSine", [](size_t f, int) { return Sine(f, 220.0f); }},
                      Signal{"TenTimesFullScaleSquare", [](size_t f, int) { return (f / 50) % 2 ? 10.0f : -10.0f; }},
                      Signal{"OneSampleSpike", [](size_t f, int) { return f == 5000 ? 4.0f : 0.0f; }},
                      Signal{"SpikeOnTheFirstSample", [](size_t f, int) { return f == 0 ? 3.0f : 0.0f; }},
                      Signal{"LeftOnly", [](size_t f, int c) { return c == 0 ? 2.0f * Sine(f, 1000.0f) : 0.0f; }},
                      Signal{"BurstsAfterSilence",
                             [](size_t f, int) { return (f / 2000) % 2 ? 3.0f * Sine(f, 3000.0f) : 0.0f; }}),
    [](const ::testing::TestParamInfo<Signal>& info) { return info.param.name; });

TEST(PeakLimiter, BelowTheCeilingTheSoundOnlyArrivesLater) {
  PeakLimiter limiter;
  const Signal tone{"tone", [](size_t frame, int c) { return (c == 0 ? 0.8f : -0.5f) * Sine(frame, 440.0f); }};
  const std::vector<float> out = Limit(limiter, tone, 10000);
  const size_t delay = limiter.Latency();
  ASSERT_GT(delay, 0u);
  for (size_t i = 0; i < delay; ++i) EXPECT_EQ(out[i * 2], 0.0f);
  for (size_t i = delay; i < 10000; ++i) {
    // Exact equality: below the ceiling the gain must be 1 and leave the bits alone.
    ASSERT_EQ(out[i * 2], tone.sample(i - delay, 0)) << i;
    ASSERT_EQ(out[i * 2 + 1], tone.sample(i - delay, 1)) << i;
  }
}

TEST(PeakLimiter, BothChannelsShareTheGainAndANonFiniteSampleIsSilenced) {
  PeakLimiter limiter;
  const Signal loud{"loud", [](size_t frame, int c) {
                      if (frame == 3000) return std::numeric_limits<float>::quiet_NaN();
                      return c == 0 ? 2.0f : 0.5f;
                    }};
  const std::vector<float> out = Limit(limiter, loud, 6000);
  // Input frame 2000 leaves the limiter here. Left is held at the ceiling and right, with the same
  // gain, at a quarter of it, as 2.0 is to 0.5.
  const size_t at = 2000 + limiter.Latency();
  EXPECT_NEAR(out[at * 2], limiter.Ceiling(), 1e-4f);
  EXPECT_NEAR(out[at * 2] / out[at * 2 + 1], 4.0f, 1e-3f) << "the balance between the sides holds";
  for (const float s : out) ASSERT_TRUE(std::isfinite(s));
  EXPECT_EQ(out[(3000 + limiter.Latency()) * 2], 0.0f);
}
