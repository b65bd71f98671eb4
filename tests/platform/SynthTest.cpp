/*
 * Checks a sound synthesizer from its JSON records through to finished samples. Tests turn a
 * record into a patch with Synth::Parse, render it to floats or to named clips, and measure the
 * result: rising zero crossings stand for pitch, RMS over a window for level. Windows are sample
 * indexes at 44100 samples a second, so they follow from the lengths written in the records. The
 * last test feeds Parse faulty records and checks the SynthError text.
 */
#include "platform/audio/Synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/SynthError.hpp"

using namespace engine;

namespace {

// Default options mean the same seed on each call, so two renders of one record can be compared
// sample for sample.
std::vector<float> RenderText(const std::string& json) { return Synth::Render(Synth::Parse(json), {}); }

// Counts steps from below zero to zero or above, one per period. Starting no lower than index 1
// keeps s[i - 1] inside the vector; a wave that starts at zero and rises gets no count there, so
// callers allow some slack.
int RisingCrossings(const std::vector<float>& s, size_t begin, size_t end) {
  int count = 0;
  for (size_t i = std::max<size_t>(begin, 1); i < end && i < s.size(); ++i) count += s[i - 1] < 0 && s[i] >= 0;
  return count;
}

// The range is not checked: callers keep begin below end and end within the vector. An empty range
// would divide zero by zero and give NaN.
float Rms(const std::vector<float>& s, size_t begin, size_t end) {
  double sum = 0;
  for (size_t i = begin; i < end; ++i) sum += s[i] * s[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin)));
}

// One held second of a layer, with the given extra fields.
std::string Layer(const std::string& fields) {
  // Full sustain without attack, decay or release holds the level flat, so RMS measures the wave
  // and not the envelope.
  return R"({"name": "Test", "layers": [{"length": 1, "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0})" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

}  // namespace

// Start here: a sound is a JSON record of layers; rendering gives a clip the audio system plays.
TEST(Synth, ABeepFromItsRecord) {
  const SynthPatch beep = Synth::Parse(R"({"name": "Beep", "layers": [
    {"wave": "square", "frequency": 880, "length": 0.1, "envelope": {"attack": 0.01, "release": 0.05}}]})");
  const std::vector<AudioClip> clips = Synth::RenderClips(beep);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].name, "Beep");
  EXPECT_NEAR(clips[0].length(), 0.15f, 0.001f);  // held 0.1 s, then released over 0.05 s
}

TEST(Synth, EveryWaveformRunsAtItsFrequency) {
  for (const char* wave : {"sine", "square", "saw", "triangle"}) {
    const auto s = RenderText(Layer(R"("wave": ")" + std::string(wave) + R"(", "frequency": 441)"));
    EXPECT_NEAR(RisingCrossings(s, 0, s.size()), 441, 1) << wave;
    // At full scale a sine has an RMS of about 0.71, a saw or triangle 0.58 and a square 1, so 0.4
    // is a floor for all four.
    EXPECT_GT(Rms(s, 0, s.size()), 0.4f) << wave;
  }
}

TEST(Synth, PitchSweepGlidesFromStartToEndFrequency) {
  const auto s = RenderText(Layer(R"("frequency": 200, "frequencyEnd": 800)"));
  // A tenth is 4410 samples or 0.1 s, so 21 crossings mean about 210 Hz and 78 about 780 Hz.
  const size_t tenth = s.size() / 10;
  EXPECT_NEAR(RisingCrossings(s, 0, tenth), 21, 2);                 // ~200-230 Hz
  EXPECT_NEAR(RisingCrossings(s, s.size() - tenth, s.size()), 78, 3);  // ~700-800 Hz
}

TEST(Synth, EnvelopeShapesTheLevelAndSetsTheLength) {
  const auto s = RenderText(
      R"({"name": "Pluck", "layers": [{"length": 0.5, "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})");
  EXPECT_EQ(s.size(), 30870u);  // 0.7 s: held time plus release
  // Integer division gives 44, not 44.1, so the windows fall slightly early; 700 * 44 = 30800
  // still lies inside the 30870 samples.
  const size_t ms = 441 / 10;
  // Samples 4180 to 4400, just before the attack ends at 4410: the loudest stretch, used as the
  // yardstick for the other windows.
  const float full = Rms(s, 95 * ms / 10 * 10, 100 * ms);
  EXPECT_LT(Rms(s, 0, 20 * ms), full * 0.3f);              // still rising
  EXPECT_NEAR(Rms(s, 300 * ms, 400 * ms), full * 0.5f, full * 0.05f);  // sustain
  EXPECT_LT(Rms(s, 680 * ms, 700 * ms), full * 0.05f);     // released
}

TEST(Synth, FiltersRemoveTheirSideOfTheSpectrum) {
  const float noise = Rms(RenderText(Layer(R"("wave": "noise")")), 0, 44100);
  const float lowNoise = Rms(RenderText(Layer(R"("wave": "noise", "lowpass": 300)")), 0, 44100);
  EXPECT_LT(lowNoise, noise * 0.3f);
  const float hum = Rms(RenderText(Layer(R"("frequency": 60)")), 0, 44100);
  const float cutHum = Rms(RenderText(Layer(R"("frequency": 60, "highpass": 2000)")), 0, 44100);
  EXPECT_LT(cutHum, hum * 0.1f);
  // Compared with the unfiltered 60 Hz tone, since the RMS of one waveform at one level does not
  // depend on its frequency.
  const float kept = Rms(RenderText(Layer(R"("frequency": 5000, "highpass": 200)")), 0, 44100);
  EXPECT_GT(kept, hum * 0.9f);
}

TEST(Synth, EchoRepeatsTheSoundAfterItsDelay) {
  const auto s = RenderText(R"({"name": "Tick", "echo": {"delay": 0.1, "feedback": 0.5, "mix": 0.5},
    "layers": [{"length": 0.01, "frequency": 1000, "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}}]})");
  // The tick lasts 441 samples and its echoes start 4410 apart. The first is scaled by mix, 0.5,
  // the second by mix times feedback, 0.25, with near silence between.
  const float first = Rms(s, 0, 441);
  EXPECT_LT(Rms(s, 1000, 4000), first * 0.01f);
  EXPECT_NEAR(Rms(s, 4410, 4851), first * 0.5f, first * 0.05f);
  EXPECT_NEAR(Rms(s, 8820, 9261), first * 0.25f, first * 0.05f);
}

TEST(Synth, RepeatPlaysTheSoundAgainFadingEachTime) {
  const auto s = RenderText(R"({"name": "Knock", "repeat": {"count": 3, "interval": 0.1, "decay": 0.5},
    "layers": [{"length": 0.01, "frequency": 1000, "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}}]})");
  // The count includes the first play, and intervals run from start to start: two intervals of
  // 4410 samples, then the last 441-sample knock.
  EXPECT_EQ(s.size(), 441u + 2 * 4410u);
  const float first = Rms(s, 0, 441);
  EXPECT_LT(Rms(s, 1000, 4000), first * 0.01f);
  EXPECT_NEAR(Rms(s, 4410, 4851), first * 0.5f, first * 0.02f);
  EXPECT_NEAR(Rms(s, 8820, 9200), first * 0.25f, first * 0.02f);
}

TEST(Synth, SameRecordRendersTheSameSamplesAndNoiseDependsOnTheSeed) {
  const std::string hiss = R"({"name": "Hiss", "layers": [{"wave": "noise", "length": 0.1}]})";
  const auto once = RenderText(hiss);
  EXPECT_EQ(once, RenderText(hiss));
  Synth::Options other;
  other.seed = 7;
  EXPECT_NE(once, Synth::Render(Synth::Parse(hiss), other));
}

TEST(Synth, VariantsAreNumberedDifferentAndDeterministic) {
  const SynthPatch patch = Synth::Parse(R"({"name": "Footstep", "variants": 3,
    "bursts": [{"length": 0.05, "lowpass": 900}], "layers": [{"frequency": 90, "length": 0.05}]})");
  const auto clips = Synth::RenderClips(patch);
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_EQ(clips[0].name, "Footstep 1");
  EXPECT_EQ(clips[2].name, "Footstep 3");
  EXPECT_NE(clips[0].samples, clips[1].samples);
  EXPECT_NE(clips[1].samples, clips[2].samples);
  EXPECT_NE(clips[0].samples, clips[2].samples);
  const auto again = Synth::RenderClips(patch);
  for (size_t i = 0; i < clips.size(); ++i) EXPECT_EQ(clips[i].samples, again[i].samples) << i;

  SynthPatch suffixed = patch;
  // A {n} in the name puts the number there; without it, as above, the number follows the name
  // after a space.
  suffixed.name = "E_Attack_{n}";
  EXPECT_EQ(Synth::ClipNames(suffixed), (std::vector<std::string>{"E_Attack_1", "E_Attack_2", "E_Attack_3"}));
}

TEST(Synth, RefusesBadRecordsNamingTheEntryAndField) {
  struct Case {
    const char* record;
    // Part of the expected text, beginning with the path to the faulty field. The path starts at
    // the record's name, or at "record" when there is none.
    const char* message;
  };
  const Case cases[] = {
      {R"({"name": "Beep", "layers": [{"wave": "sqare"}]})", "Beep.layers[0].wave: must be one of sine, square"},
      {R"({"name": "Beep", "layers": [{"lenght": 0.2}]})", "Beep.layers[0].lenght: unknown field"},
      {R"({"name": "Beep", "layers": [{"frequency": "high"}]})", "Beep.layers[0].frequency: must be a number"},
      {R"({"name": "Beep", "layers": [{"envelope": {"sustain": 1.5}}]})", "Beep.layers[0].envelope.sustain: must lie in"},
      {R"({"name": "Beep", "layers": [{"length": -1}]})", "Beep.layers[0].length: must lie in"},
      {R"({"name": "Beep", "layers": [{"lowpass": {"to": 300}}]})", "Beep.layers[0].lowpass: needs \"from\""},
      {R"({"name": "Beep", "bursts": [{"length": 0}]})", "Beep.bursts[0].length: must lie in"},
      {R"({"name": "Beep", "echo": {"feedback": 1.2}, "layers": [{}]})", "Beep.echo.feedback: must lie in"},
      {R"({"name": "Beep", "layers": {}})", "Beep.layers: must be a list"},
      {R"({"name": "Beep", "repeat": {"count": 0}, "layers": [{}]})", "Beep.repeat.count: must lie in"},
      {R"({"name": "Beep", "repeat": {"every": 1}, "layers": [{}]})", "Beep.repeat.every: unknown field"},
      {R"({"name": "Beep", "variants": 2.5, "layers": [{}]})", "Beep.variants: must be a whole number"},
      {R"({"name": "Beep"})", "Beep: needs at least one of \"layers\" or \"bursts\""},
      {R"({"layers": [{}]})", "record: needs a \"name\""},
      {R"({"name": "Beep", "layers": [{}],)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    try {
      Synth::Parse(c.record);
      // Records the failure without leaving the loop, so the remaining records are still tried.
      ADD_FAILURE() << "accepted " << c.record;
    } catch (const SynthError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}
