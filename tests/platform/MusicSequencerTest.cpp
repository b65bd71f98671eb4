/*
 * Renders small songs written as JSON and checks the samples that come out. Pitch is measured by
 * counting zero crossings and loudness by the peak within a window, with windows placed from the
 * tempo: at 120 beats per minute one step of a four-step bar takes 22050 samples. The tests cover
 * timing, chords, looping, echo, panning and pattern order, and finally the messages for songs
 * that are refused.
 */
#include "platform/audio/MusicSequencer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/SynthError.hpp"

using namespace engine;

namespace {

// One bar of 4 beats at 120 per minute: 2 s, 88200 samples. The quiet sine sits at middle C
// so that notes play at their written pitch.
std::string Song(const std::string& pattern, float release = 0.01f) {
  // Full sustain and no decay keep a held note at one level, so peaks can be compared. The release
  // is a parameter because it decides how far a note rings past its step.
  return R"({"name": "Tune", "tempo": 120, "bars": 1, "instruments": {"tone": {"layers": [
    {"wave": "sine", "frequency": 261.6256, "gain": 0.2, "envelope": {"attack": 0.001, "decay": 0, "sustain": 1, "release": )" +
         std::to_string(release) + R"(}}]}}, "tracks": [{"instrument": "tone", "pattern": ")" + pattern + R"("}]})";
}

// A sine rises through zero once per cycle, so the count is about frequency times seconds. Exact
// silence counts nothing, since the earlier sample must be below zero.
int RisingCrossings(const std::vector<float>& s, size_t begin, size_t end) {
  int count = 0;
  for (size_t i = begin + 1; i < end; ++i) count += s[i - 1] < 0 && s[i] >= 0;
  return count;
}

float Peak(const std::vector<float>& s, size_t begin, size_t end) {
  float peak = 0;
  for (size_t i = begin; i < end; ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

}  // namespace

TEST(MusicSequencer, NoteNamesGiveEqualTemperedFrequencies) {
  struct Case {
    const char* note;
    float hertz;
  };
  // A result of 0 marks a refused name: an unknown letter, a missing octave, a lower-case letter,
  // an octave with two digits, or a note above the range, as C9 is.
  const Case cases[] = {{"A4", 440.0f},   {"C4", 261.626f}, {"C#3", 138.591f}, {"Bb2", 116.541f},
                        {"A0", 27.5f},    {"G8", 6271.93f}, {"H4", 0.0f},      {"C", 0.0f},
                        {"C#", 0.0f},     {"C9", 0.0f},     {"c4", 0.0f},      {"A44", 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(MusicSequencer::NoteFrequency(c.note), c.hertz, 0.01f) << c.note;
}

TEST(MusicSequencer, StepsSplitTheBarAndPlayTheirPitch) {
  const AudioClip clip = MusicSequencer::Render(Song("A4 . A5 -"));
  EXPECT_EQ(clip.name, "Tune");
  ASSERT_EQ(clip.SampleCount(), 88200);
  const auto& s = clip.samples;
  // 440 cycles a second over half a second give 220.
  EXPECT_NEAR(RisingCrossings(s, 0, 22050), 220, 2);  // half a second of A4
  // Starts 950 samples into the rest, past the 0.01 s release of 441 samples.
  EXPECT_LT(Peak(s, 23000, 44100), 0.01f);            // the rest
  EXPECT_NEAR(RisingCrossings(s, 44100, 88200), 880, 3);  // A5 held over the last two steps
}

TEST(MusicSequencer, ChordsSoundEveryNote) {
  const auto single = MusicSequencer::Render(Song("C4 . . .")).samples;
  const auto chord = MusicSequencer::Render(Song("C4+E4+G4 . . .")).samples;
  EXPECT_GT(Peak(chord, 0, 22050), Peak(single, 0, 22050) * 1.5f);
}

TEST(MusicSequencer, ANoteRingingPastTheEndWrapsIntoTheStart) {
  // The note ends with the bar, and its 0.4 s release of 17640 samples folds back into the first
  // step, so the loop has no cut. It is over before sample 22050.
  const auto s = MusicSequencer::Render(Song(". . . A4", 0.4f)).samples;
  EXPECT_GT(Peak(s, 0, 4410), 0.05f);        // the release of the last note, at the loop start
  EXPECT_LT(Peak(s, 22050, 66150), 0.001f);  // silence between
}

TEST(MusicSequencer, AnInstrumentsEchoRunsOverTheTrackAndWrapsIntoTheStart) {
  const std::string song = R"({"name": "Echoes", "tempo": 120, "bars": 1,
    "instruments": {"tone": {"echo": {"delay": 0.5, "feedback": 0.5, "mix": 0.5},
      "layers": [{"frequency": 261.6256, "gain": 0.2, "envelope": {"attack": 0.001, "release": 0.01}}]}},
    "tracks": [{"instrument": "tone", "pattern": ". . A4 ."}]})";
  // The 0.5 s delay equals one step. A note in step 3 is heard again in step 4 at half its level
  // (mix), then in step 1 at a quarter and in step 2 at an eighth, as feedback halves each repeat.
  const auto s = MusicSequencer::Render(song).samples;
  const float note = Peak(s, 44100, 66150);
  // Skipping 1000 samples keeps the tail of the louder sound before it out of the peak.
  EXPECT_NEAR(Peak(s, 66150 + 1000, 88200), note * 0.5f, note * 0.05f);  // first echo
  EXPECT_NEAR(Peak(s, 1000, 22050), note * 0.25f, note * 0.05f);         // second, past the loop end
  EXPECT_NEAR(Peak(s, 22050 + 1000, 44100), note * 0.125f, note * 0.03f);
}

// A panned track leans to its side and its echo answers from the other; the song turns stereo.
TEST(MusicSequencer, APannedTrackLeansToItsSideAndItsEchoToTheOther) {
  const std::string song = R"({"name": "Wide", "tempo": 120, "bars": 1,
    "instruments": {"tone": {"echo": {"delay": 0.5, "feedback": 0, "mix": 0.5},
      "layers": [{"frequency": 261.6256, "gain": 0.2, "envelope": {"attack": 0.001, "release": 0.01}}]}},
    "tracks": [{"instrument": "tone", "pattern": "C4 . . .", "pan": -0.6}, {"instrument": "kick", "pattern": ". . x ."}]})";
  const AudioClip clip = MusicSequencer::Render(song);
  ASSERT_EQ(clip.channels, 2);
  ASSERT_EQ(clip.FrameCount(), 88200);
  // Stereo samples are interleaved, so frame i has its left sample at 2i and its right at 2i + 1.
  const auto side = [&](size_t channel, size_t from, size_t to) {
    std::vector<float> one;
    for (size_t i = from; i < to; ++i) one.push_back(clip.samples[i * 2 + channel]);
    return Peak(one, 0, one.size());
  };
  EXPECT_GT(side(0, 0, 11025), side(1, 0, 11025) * 2.0f) << "the tone leans left";
  // The echo starts at sample 22050; by 23000 the tone's own release is over, so this window holds
  // the echo alone.
  EXPECT_GT(side(1, 23000, 33000), side(0, 23000, 33000) * 2.0f) << "its echo answers from the right";
  EXPECT_GT(side(0, 46000, 55000), 0.1f);
  EXPECT_NEAR(side(0, 46000, 55000), side(1, 46000, 55000), 1e-6f) << "the middle track is even";
  EXPECT_EQ(MusicSequencer::Render(Song("C4 . . .")).channels, 1) << "without a pan a song stays mono";
}

TEST(MusicSequencer, SequencesCyclePatternsOverTheBars) {
  // Two names for three bars, so the sequence starts again and the third bar plays "low".
  const std::string song = R"({"name": "Walk", "tempo": 120, "bars": 3,
    "instruments": {"tone": {"layers": [{"frequency": 261.6256, "envelope": {"release": 0.01}}]}},
    "patterns": {"low": "A3 - - -", "high": "A5 - - -"},
    "tracks": [{"instrument": "tone", "sequence": ["low", "high"]}]})";
  const auto s = MusicSequencer::Render(song).samples;
  ASSERT_EQ(s.size(), 3u * 88200u);
  // The window of 79590 samples leaves out the edges of the bar, where notes change. At 220 Hz it
  // holds 220 * 79590 / 44100, or 397 cycles, and at 880 Hz 1588.
  EXPECT_NEAR(RisingCrossings(s, 4410, 84000), 220 * 79590 / 44100, 3);
  EXPECT_NEAR(RisingCrossings(s, 88200 + 4410, 88200 + 84000), 880 * 79590 / 44100, 4);
  EXPECT_NEAR(RisingCrossings(s, 176400 + 4410, 176400 + 84000), 220 * 79590 / 44100, 3);
}

TEST(MusicSequencer, RefusesBadSongsNamingTheSongAndPlace) {
  struct Case {
    std::string song;
    const char* message;
  };
  // Bars and steps in the messages count from 1, but list positions such as tracks[0] from 0. The
  // prefix is the song's name, or plain "song" when there is none or the JSON cannot be read.
  const Case cases[] = {
      {Song("A4 . Q4 ."), "Tune.tracks[0].pattern (bar 1, step 3): bad note 'Q4'"},
      {Song("A4 | | A4"), "Tune.tracks[0].pattern: bar 2 has no steps"},
      {R"({"name": "Tune", "tracks": [{"instrument": "flute", "pattern": "x"}]})",
       "Tune.tracks[0].instrument: unknown instrument 'flute'"},
      {R"({"name": "Tune", "tracks": [{"instrument": "kick", "sequence": ["verse"]}]})",
       "Tune.tracks[0].sequence[0]: unknown pattern \"verse\""},
      {R"({"name": "Tune", "tracks": [{"instrument": "kick"}]})", "Tune.tracks[0]: needs either"},
      {R"({"name": "Tune", "tempo": 5, "tracks": []})", "Tune.tempo: must be a number in"},
      {R"({"name": "Tune", "tracks": [{"instrument": "kick", "pattern": "x", "pan": 2}]})",
       "Tune.tracks[0].pan: must be a number in [-1.0, 1.0]"},
      {R"({"name": "Tune"})", "Tune: needs a list of \"tracks\""},
      {R"({"name": "Tune", "instruments": {"pipe": {"layers": [{"wave": "flute"}]}}, "tracks": []})",
       "Tune.instruments.pipe.layers[0].wave: must be one of"},
      {R"({"tempo": 120, "tracks": []})", "song: needs a \"name\""},
      {R"({"name": "Tune", "tracks": [)", "song: not valid JSON"},
  };
  for (const Case& c : cases) {
    try {
      MusicSequencer::Render(c.song);
      // Reached only if Render did not throw; without it an accepted bad song would pass
      // unnoticed.
      ADD_FAILURE() << "accepted " << c.song;
    } catch (const SynthError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}
