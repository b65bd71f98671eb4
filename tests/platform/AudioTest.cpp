/*
 * Plays clips of known values through the audio system, steps the engine, and checks the mixed
 * samples, voice counts and playing times. AudioFixture shares one engine, an attached output and
 * one speaker source; the tutorial builds its own engine and the mixer tests need none. Stepping
 * the engine moves voices on and fills the mix, which TakeMixedSamples then hands over as
 * interleaved left and right values. A frame lasts 1/60 second, or 735 sample pairs at 44100 Hz.
 * The fixture's helpers step the engine too, so the time they use counts in later expectations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"

using namespace engine;

namespace {

// A clip holding one value, so the mixed level reads directly as gain x value.
AudioClip Constant(std::string name, float seconds, float value = 0.4f, int frequency = 44100) {
  // The cast drops any fraction of a sample: 0.5 s at 44100 Hz gives 22050 values, which play for
  // 30 frames.
  return AudioClip(std::move(name), std::vector<float>(static_cast<size_t>(seconds * frequency), value), frequency);
}

struct AudioFixture : ::testing::Test {
  Engine engine;
  // Bound to the engine above, so it must stay declared after it: members are initialised in
  // declaration order.
  AudioSystem& audio = engine.Audio();
  AudioSource* source = nullptr;
  std::vector<float> out;

  void SetUp() override {
    engine.scenes.Register("test", [](Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    audio.AttachOutput();
    source = &engine.scenes.ActiveScene()->CreateObject("speaker").AddComponent<AudioSource>();
  }
  /// Frames run until the source goes quiet (bounded).
  int FramesUntilSilent() {
    int frames = 0;
    // The bound turns a source that never stops into a wrong count instead of a hung test.
    while (source->isPlaying() && frames < 1000) {
      engine.Step();
      ++frames;
    }
    return frames;
  }
  /// The last left sample mixed once a change has settled: a gain glides over one frame, and the
  /// limiter's look-ahead holds the output back by a few milliseconds more.
  float NextLevel() {
    // Uses up two frames per call. The samples of the first are thrown away by the clear, so out
    // holds the second frame alone; its last two values are left and right, which lets callers
    // read the right side from out.back().
    engine.Step();
    audio.TakeMixedSamples(out);
    out.clear();
    engine.Step();
    audio.TakeMixedSamples(out);
    return out.empty() ? 0.0f : out[out.size() - 2];
  }
};

}  // namespace

TEST(Audio, TutorialPlayAClipOnASource) {
  Engine engine;
  engine.scenes.Register("game", [](Scene&) {});
  engine.scenes.LoadScene("game");
  engine.Step();

  // Clips live in the audio system by name; sources on objects play them through a mixer group.
  engine.Audio().AddClip(Constant("Beep", 0.5f));
  auto& speaker = engine.scenes.ActiveScene()->CreateObject("speaker").AddComponent<AudioSource>();
  speaker.clip = engine.Audio().FindClip("Beep");
  speaker.outputAudioMixerGroup = "SFX";
  speaker.Play();

  engine.RunFor(0.25);
  EXPECT_TRUE(speaker.isPlaying());
  engine.RunFor(0.25);  // playback follows real time, with or without a sound device
  EXPECT_FALSE(speaker.isPlaying());
}

TEST_F(AudioFixture, MixerLevelsInDecibelsScaleTheAmplitude) {
  struct Case {
    float decibels;
    float gain;
  };
  // Gain is 10^(dB/20), so -20 dB gives 0.1. At -80 dB the formula would give 0.0001 but the mixer
  // treats it as silence. The tolerance here is too wide to tell the two apart; the 1e-6 check in
  // the next test does that.
  const Case cases[] = {{0.0f, 1.0f}, {20.0f * std::log10(0.5f), 0.5f}, {-20.0f, 0.1f}, {-80.0f, 0.0f}, {-120.0f, 0.0f}};
  source->clip = audio.AddClip(Constant("Tone", 10.0f));
  source->outputAudioMixerGroup = "SFX";
  source->Play();
  for (const Case& c : cases) {
    ASSERT_TRUE(audio.mixer.SetFloat("SFXVolume", c.decibels));
    EXPECT_NEAR(NextLevel(), 0.4f * c.gain, 1e-4f) << c.decibels << " dB";
  }
}

TEST_F(AudioFixture, GroupLevelsMultiplyDownTheChainAndOtherGroupsStayUntouched) {
  source->clip = audio.AddClip(Constant("Tone", 10.0f));
  source->outputAudioMixerGroup = "BGM";
  source->volume = 0.5f;
  source->Play();
  // -6.0206 dB halves the level, so master and BGM together give 0.25 and the sample is 0.4 x 0.5
  // x 0.25 = 0.05. The SFX level must play no part, as the source is not routed there.
  audio.mixer.SetFloat("MasterVolume", -6.0206f);
  audio.mixer.SetFloat("BGMVolume", -6.0206f);
  audio.mixer.SetFloat("SFXVolume", -80.0f);
  EXPECT_NEAR(NextLevel(), 0.4f * 0.5f * 0.25f, 1e-4f);
  audio.mixer.SetFloat("MasterVolume", -80.0f);  // muting the master silences every group
  EXPECT_NEAR(NextLevel(), 0.0f, 1e-6f);
}

TEST(AudioMixer, ExposesThreeLevelsAtZeroDecibelsAndRefusesUnknownNames) {
  AudioMixer mixer;
  for (const char* name : {"MasterVolume", "BGMVolume", "SFXVolume"}) {
    // Starts away from zero, so a GetFloat that reported success without writing would be noticed.
    float db = 99.0f;
    EXPECT_TRUE(mixer.GetFloat(name, db)) << name;
    EXPECT_EQ(db, 0.0f) << name;
  }
  float untouched = 7.0f;
  EXPECT_FALSE(mixer.SetFloat("AmbientVolume", -10.0f));
  EXPECT_FALSE(mixer.GetFloat("masterVolume", untouched));  // names are case-sensitive
  EXPECT_FALSE(mixer.GetFloat("", untouched));
  EXPECT_EQ(untouched, 7.0f);
  // The Ambient group exists although no "AmbientVolume" level is exposed: group names and level
  // names are looked up separately.
  ASSERT_NE(mixer.FindGroup("Ambient"), nullptr);
  EXPECT_EQ(mixer.FindGroup("Ambient")->parent, &mixer.Master());
  EXPECT_EQ(mixer.FindGroup("SFX")->parent, &mixer.Master());
}

TEST(AudioMixer, AddedGroupsNestAndRefuseDuplicates) {
  AudioMixer mixer;
  // The arguments are the group's name, its parent and the level it exposes. The refusals that
  // follow are, in turn, a name already taken, a parent that does not exist and a level name
  // already in use.
  ASSERT_NE(mixer.AddGroup("RandomizeSFX", "SFX", "RandomVolume"), nullptr);
  EXPECT_EQ(mixer.AddGroup("RandomizeSFX", "SFX"), nullptr);
  EXPECT_EQ(mixer.AddGroup("Other", "Nowhere"), nullptr);
  EXPECT_EQ(mixer.AddGroup("Other", "SFX", "SFXVolume"), nullptr);
  mixer.SetFloat("SFXVolume", -6.0206f);
  mixer.SetFloat("RandomVolume", -6.0206f);
  EXPECT_NEAR(mixer.Gain(mixer.FindGroup("RandomizeSFX")), 0.25f, 1e-4f);
}

TEST_F(AudioFixture, PitchChangesHowLongAClipPlays) {
  struct Case {
    float pitch;
    int frames;
  };
  audio.AddClip(Constant("Half second", 0.5f));
  // The clip lasts 30 frames at pitch 1, and the pitch divides that: 30 / 2 = 15 and 30 / 0.5 =
  // 60. The source has gone quiet before each new round begins.
  for (const Case c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}}) {
    source->clip = audio.FindClip("Half second");
    source->pitch = c.pitch;
    source->Play();
    EXPECT_EQ(FramesUntilSilent(), c.frames) << "pitch " << c.pitch;
  }
}

TEST_F(AudioFixture, ResamplingInterpolatesBetweenSamples) {
  // A 22050 Hz clip read at 44100 Hz lands halfway between its samples on every other frame.
  source->clip = audio.AddClip(AudioClip("Ramp", {0.0f, 0.2f, 0.4f, 0.6f}, 22050));
  audio.TakeMixedSamples(out);
  out.clear();
  source->Play();
  engine.Step();
  audio.TakeMixedSamples(out);
  // The limiter delays its output, so the clip's first sample appears this many sample pairs into
  // the frame.
  const size_t start = audio.Limiter().Latency();
  // The read position moves 22050 / 44100 = 0.5 samples at a time. Position 0.5 gives (0.0 + 0.2)
  // / 2 = 0.1, and position 3.5 blends the last sample with silence, (0.6 + 0) / 2 = 0.3.
  const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0.0f};
  ASSERT_GE(out.size(), (start + std::size(expected)) * 2);
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_NEAR(out[(start + i) * 2], expected[i], 1e-6f) << i;
  EXPECT_EQ(out[(start + 1) * 2], out[(start + 1) * 2 + 1]) << "a centred clip plays equally on both channels";
}

TEST_F(AudioFixture, OneShotsOverlapEachOtherAndThePlayingClip) {
  auto shortClip = audio.AddClip(Constant("Short", 0.2f, 0.1f));
  auto longClip = audio.AddClip(Constant("Long", 0.5f, 0.2f));
  source->clip = audio.AddClip(Constant("Music", 5.0f, 0.05f));
  source->Play();
  source->PlayOneShot(shortClip);
  // The second argument scales this one-shot alone, so 0.2 x 0.5 adds 0.1 to the mix.
  source->PlayOneShot(longClip, 0.5f);
  source->PlayOneShot(shortClip);
  EXPECT_EQ(audio.VoiceCount(), 4);
  EXPECT_NEAR(NextLevel(), 0.05f + 0.1f + 0.1f + 0.1f, 1e-5f);

  source->Play();  // restarting the clip leaves the one-shots alone
  EXPECT_EQ(audio.VoiceCount(), 4);
  // With the two frames spent in NextLevel this makes 20 frames. The short clips end after 12 and
  // the long one after 30, which leaves the long one and the music.
  engine.RunFor(0.3);
  EXPECT_EQ(audio.VoiceCount(), 2);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio.VoiceCount(), 0);
}

TEST_F(AudioFixture, OneShotKeepsThePitchItStartedWith) {
  auto clip = audio.AddClip(Constant("Half second", 0.5f));
  source->pitch = 2.0f;
  source->PlayOneShot(clip);
  // If the running voice followed this change, the clip would need up to 60 frames instead of 15.
  source->pitch = 0.5f;
  EXPECT_EQ(FramesUntilSilent(), 15);
}

TEST_F(AudioFixture, LoopingClipPlaysOnUntilStopped) {
  source->clip = audio.AddClip(Constant("Loop", 0.1f));
  source->loop = true;
  source->Play();
  engine.RunFor(1.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(NextLevel(), 0.4f, 1e-6f);
  EXPECT_LT(source->time(), 0.1f);
  source->loop = false;  // the current pass finishes, then it stops
  // A pass of 0.1 s is 6 frames long, so what is left of it must fit within 7.
  EXPECT_LE(FramesUntilSilent(), 7);
}

TEST_F(AudioFixture, MuteSilencesButPlaybackGoesOn) {
  source->clip = audio.AddClip(Constant("Tone", 0.5f));
  source->mute = true;
  source->Play();
  EXPECT_EQ(NextLevel(), 0.0f);
  EXPECT_EQ(FramesUntilSilent(), 28);  // 30 frames of clip, two of them heard by NextLevel
}

TEST_F(AudioFixture, DisablingOrDestroyingTheSourceStopsIt) {
  source->clip = audio.AddClip(Constant("Tone", 5.0f));
  source->Play();
  // Deactivation ends the voice at once, and Play on the inactive object is refused with a
  // warning.
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  {
    LogCapture log;
    source->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled"));
  }
  source->gameObject().SetActive(true);
  source->Play();
  // An object is removed at the end of a frame, so a Step must pass before the voices are counted.
  // The source pointer must not be used after that.
  engine.Destroy(&source->gameObject());
  engine.Step();
  EXPECT_EQ(audio.VoiceCount(), 0);
}

TEST_F(AudioFixture, PlayOnAwakeStartsWhenEnabled) {
  auto& object = engine.scenes.ActiveScene()->CreateObject("ambience");
  // Components added to an active object are enabled at once, before the test could set the clip
  // and playOnAwake. Starting inactive leaves time for both.
  object.SetActive(false);
  auto& ambience = object.AddComponent<AudioSource>();
  ambience.clip = audio.AddClip(Constant("Wind", 1.0f));
  ambience.playOnAwake = true;
  EXPECT_FALSE(ambience.isPlaying());
  object.SetActive(true);
  EXPECT_TRUE(ambience.isPlaying());
}

// Full-scale sounds piled up at every level's top: the mix is held just under the limiter's
// ceiling instead of clipping, and stays loud rather than ducking to nothing.
TEST_F(AudioFixture, APileOfFullScaleSoundsStaysBelowTheCeiling) {
  auto loud = audio.AddClip(Constant("Loud", 0.5f, 1.0f));
  for (int i = 0; i < 8; ++i) {
    // Each one-shot keeps the pan it started with, so a single source can fill both sides. Without
    // the limiter the left would reach about 4 x 1.41 + 4 x 0.74 = 8.6.
    source->panStereo = i % 2 == 0 ? -1.0f : 0.3f;
    source->PlayOneShot(loud);
  }
  audio.TakeMixedSamples(out);
  out.clear();
  for (int frame = 0; frame < 20; ++frame) {
    engine.Step();
    audio.TakeMixedSamples(out);
  }
  float peak = 0.0f;
  for (const float s : out) peak = std::max(peak, std::fabs(s));
  EXPECT_LE(peak, audio.Limiter().Ceiling());
  EXPECT_GT(peak, audio.Limiter().Ceiling() * 0.99f);
}

// The pan keeps the power of the sound wherever it goes, a centred one at its own level on both sides.
TEST_F(AudioFixture, PanPlacesTheSoundBetweenTheSpeakers) {
  struct Case {
    float pan;
    float left;
    float right;
  };
  const float wide = 0.4f * std::sqrt(2.0f);
  // The pan maps to an angle from 0 to 90 degrees, with cosine for left and sine for right. At
  // -0.5 the angle is 22.5 degrees, giving 0.566 x 0.924 = 0.523 and 0.566 x 0.383 = 0.216. A pan
  // of 7 is held at 1.
  const Case cases[] = {{-1.0f, wide, 0.0f},
                        {-0.5f, wide * std::cos(0.125f * 3.14159265f), wide * std::sin(0.125f * 3.14159265f)},
                        {0.0f, 0.4f, 0.4f},
                        {0.5f, wide * std::sin(0.125f * 3.14159265f), wide * std::cos(0.125f * 3.14159265f)},
                        {1.0f, 0.0f, wide},
                        {7.0f, 0.0f, wide}};
  source->clip = audio.AddClip(Constant("Tone", 10.0f));
  source->Play();
  for (const Case& c : cases) {
    source->panStereo = c.pan;
    EXPECT_NEAR(NextLevel(), c.left, 1e-4f) << "pan " << c.pan;
    EXPECT_NEAR(out.back(), c.right, 1e-4f) << "pan " << c.pan;
  }
}

TEST_F(AudioFixture, AStereoClipPlaysItsOwnSidesUnderThePan) {
  std::vector<float> frames;
  for (int i = 0; i < 44100; ++i) frames.insert(frames.end(), {0.4f, 0.1f});
  source->clip = audio.AddClip(AudioClip("Wide", frames, 44100, 2));
  source->loop = true;
  source->Play();
  EXPECT_NEAR(NextLevel(), 0.4f, 1e-6f);
  EXPECT_NEAR(out.back(), 0.1f, 1e-6f);
  // Panning right silences the left side instead of folding it over: the right plays its own 0.1 x
  // 1.414, with nothing of the 0.4 added.
  source->panStereo = 1.0f;
  EXPECT_NEAR(NextLevel(), 0.0f, 1e-6f);
  EXPECT_NEAR(out.back(), 0.1f * std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(source->time(), 4.0f / 60.0f, 1e-3f) << "time runs in frames, not samples";
}

TEST_F(AudioFixture, OneShotKeepsThePanItStartedWith) {
  auto clip = audio.AddClip(Constant("Long", 5.0f));
  source->panStereo = -1.0f;
  source->PlayOneShot(clip);
  source->panStereo = 1.0f;
  EXPECT_GT(NextLevel(), 0.5f);
  EXPECT_EQ(out.back(), 0.0f);
}

TEST_F(AudioFixture, EachFrameMixesItsShareOfRealTime) {
  audio.TakeMixedSamples(out);
  out.clear();
  engine.time.timeScale = 0;  // a paused game still hears its real-time audio
  for (int i = 0; i < 12; ++i) engine.Step();
  // The return value counts sample pairs, while out grows by two floats for each.
  EXPECT_EQ(audio.TakeMixedSamples(out), 12u * 735u);
  EXPECT_EQ(out.size(), 2u * 12u * 735u);
}

TEST_F(AudioFixture, UndrainedOutputKeepsOnlyTheNewestSamples) {
  out.clear();
  // Runs 180 x 735 = 132300 sample pairs without taking any, more than the buffer keeps.
  engine.RunFor(3.0);
  EXPECT_EQ(audio.TakeMixedSamples(out), static_cast<size_t>(audio.maxBufferedSeconds * 44100));
}

TEST_F(AudioFixture, OldestVoiceMakesRoomBeyondTheLimit) {
  audio.maxVoices = 3;
  auto a = audio.AddClip(Constant("A", 1.0f, 0.1f));
  auto b = audio.AddClip(Constant("B", 1.0f, 0.01f));
  source->PlayOneShot(a);
  // The third of these is the fourth voice, so the clip at 0.1 has to go. Dropping a newer voice
  // instead would leave 0.1 + 0.02 = 0.12.
  for (int i = 0; i < 3; ++i) source->PlayOneShot(b);
  EXPECT_EQ(audio.VoiceCount(), 3);
  EXPECT_NEAR(NextLevel(), 0.03f, 1e-6f);
}

// With nobody listening the voices move on by time alone: nothing is mixed, and a clip ends on the
// same frame as when it is heard, looping or not.
TEST_F(AudioFixture, WithoutAListenerNothingIsMixedAndClipsEndOnTime) {
  audio.AddClip(Constant("Blip", 0.3f));
  source->clip = audio.FindClip("Blip");
  source->pitch = 1.5f;
  source->Play();
  const int heard = FramesUntilSilent();

  audio.DetachOutput();
  EXPECT_FALSE(audio.Mixing());
  // Clears out what the first pass left in the buffer, so the zero expected below speaks for the
  // detached pass alone.
  audio.TakeMixedSamples(out);
  out.clear();
  source->Play();
  EXPECT_EQ(FramesUntilSilent(), heard);
  EXPECT_EQ(audio.TakeMixedSamples(out), 0u);

  source->loop = true;
  source->Play();
  engine.RunFor(1.0);
  EXPECT_TRUE(source->isPlaying());
  audio.AttachOutput();
  EXPECT_GT(NextLevel(), 0.0f) << "a listener that joins hears the loop at once";
}
