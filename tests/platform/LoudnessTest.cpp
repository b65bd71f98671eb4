/*
 * Feeds generated sine tones, bursts and silence to the loudness meter and compares its average
 * and loudest-moment readings with expected levels. The tones are steady, so both readings must
 * agree; the burst and short tones then show where the two measures depend on time.
 */
#include "platform/audio/Loudness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr int RATE = 44100;

std::vector<float> Tone(float hertz, float seconds, float amplitude = 1.0f) {
  std::vector<float> s(static_cast<size_t>(seconds * RATE));
  for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2.0f * 3.14159265f * hertz * static_cast<float>(i) / RATE);
  return s;
}

struct ToneCase {
  std::string name;
  float hertz;
  float amplitude;
  float lufs;  // what a broadcast meter (ffmpeg's ebur128) reads for it in one channel
};

class ToneLoudness : public ::testing::TestWithParam<ToneCase> {};

}  // namespace

// At 997 Hz, an amplitude of 0.1 is 20 dB below full scale, which takes the expected reading from
// -3 to -23.
TEST_P(ToneLoudness, ReadsAsABroadcastMeterDoes) {
  const ToneCase& c = GetParam();
  const std::vector<float> tone = Tone(c.hertz, 3.0f, c.amplitude);
  EXPECT_NEAR(Loudness::Average(tone, RATE), c.lufs, 0.3f);
  EXPECT_NEAR(Loudness::LoudestMomentary(tone, RATE), c.lufs, 0.3f);
}

// The weighting hears little of a low hum and favours the presence range.
INSTANTIATE_TEST_SUITE_P(Tones, ToneLoudness,
                         ::testing::Values(ToneCase{"FullScale1kHz", 997.0f, 1.0f, -3.0f},
                                           ToneCase{"Quieter1kHz", 997.0f, 0.1f, -23.0f},
                                           ToneCase{"Hum40Hz", 40.0f, 1.0f, -9.3f},
                                           ToneCase{"Presence4kHz", 4000.0f, 1.0f, 0.3f}),
                         [](const ::testing::TestParamInfo<ToneCase>& info) { return info.param.name; });

TEST(Loudness, AShortSoundMeasuresByItsShareOfTheMomentAndSilenceByTheFloor) {
  const float held = Loudness::LoudestMomentary(Tone(997.0f, 1.0f), RATE);
  const float tenth = Loudness::LoudestMomentary(Tone(997.0f, 0.1f), RATE);
  // A moment lasts 0.4 s, so a 0.1 s tone fills a quarter of it: 10 * log10(4) is about 6 dB.
  EXPECT_NEAR(held - tenth, 6.0f, 0.3f);
  std::vector<float> burst(RATE * 2, 0.0f);
  const std::vector<float> tone = Tone(997.0f, 0.4f);
  std::copy(tone.begin(), tone.end(), burst.begin() + RATE);
  EXPECT_NEAR(Loudness::LoudestMomentary(burst, RATE), held, 0.3f) << "the loudest moment, wherever it falls";
  EXPECT_EQ(Loudness::Average(std::vector<float>(1000, 0.0f), RATE), Loudness::SILENCE);
  // An empty input must give the floor too, not the logarithm of zero or a division by no samples.
  EXPECT_EQ(Loudness::LoudestMomentary({}, RATE), Loudness::SILENCE);
}
