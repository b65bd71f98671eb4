#include "platform/audio/SoundBank.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/Synth.hpp"

using namespace engine;

namespace {

const std::filesystem::path EXAMPLES = std::filesystem::path(SEALKEEP_SOURCE_ASSETS) / "audio" / "examples";

float Peak(const std::vector<float>& s, size_t begin, size_t end) {
  float peak = 0;
  for (size_t i = begin; i < end && i < s.size(); ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

// A fresh directory per test, removed afterwards.
struct SoundBankCache : ::testing::Test {
  std::filesystem::path path;
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = std::filesystem::path(::testing::TempDir()) / (std::string("sound-cache-") + info->name());
    std::filesystem::remove_all(path);
  }
  void TearDown() override { std::filesystem::remove_all(path); }
};

constexpr const char* TWO_BEEPS = R"({"sounds": [
  {"name": "Low", "layers": [{"frequency": 220, "length": 0.05}]},
  {"name": "Hiss", "variants": 2, "bursts": [{"length": 0.05}]}]})";

}  // namespace

TEST(SoundBank, ExamplesLoadEveryClipWithSilentEnds) {
  AudioSystem audio;
  const SoundBank::Report report = SoundBank().Load(EXAMPLES, audio);
  EXPECT_TRUE(report.Ok()) << (report.errors.empty() ? "" : report.errors.front());
  for (const char* name : {"Click", "Coin", "Knock", "Sword Whoosh 1", "Sword Whoosh 3", "Explosion", "Crypt Walk"}) {
    const auto clip = audio.FindClip(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->frequency, Synth::SAMPLE_RATE) << name;
    EXPECT_GT(Peak(clip->samples, 0, clip->samples.size()), 0.1f) << name;
    if (std::string(name) == "Crypt Walk") continue;  // a loop: its ends meet instead
    // A sound that starts or ends on a non-zero sample clicks.
    const auto& s = clip->samples;
    EXPECT_LT(std::fabs(s.front()), 0.01f) << name;
    EXPECT_LT(Peak(s, s.size() - 20, s.size()), 0.01f) << name;
  }
  EXPECT_EQ(report.clips, static_cast<int>(audio.ClipCount()));
}

TEST(SoundBank, BadRecordsAreReportedWithFileAndEntryAndTheRestLoad) {
  LogCapture log;
  AudioSystem audio;
  SoundBank bank;
  const SoundBank::Report report = bank.LoadText(R"({"sounds": [
      {"name": "Good", "layers": [{"length": 0.05}]},
      {"name": "Broken", "layers": [{"wave": "hum"}]},
      {"layers": [{}]},
      {"name": "Good", "layers": [{"length": 0.1}]}],
    "songs": [{"name": "Bad Song", "tracks": [{"instrument": "lute", "pattern": "x"}]}],
    "music": []})",
                                                 "sfx.json", audio);
  EXPECT_EQ(report.clips, 1);
  ASSERT_NE(audio.FindClip("Good"), nullptr);
  EXPECT_EQ(audio.FindClip("Good")->samples.size(), Synth::Render(Synth::Parse(R"({"name": "Good", "layers": [{"length": 0.05}]})"), {}).size());
  const std::vector<std::string> expected = {
      "sfx.json: unknown field music",
      "sfx.json: Broken.layers[0].wave: must be one of",
      "sfx.json: sounds[2]: needs a \"name\"",
      "sfx.json: Good: a clip named 'Good' is already loaded",
      "sfx.json: Bad Song.tracks[0].instrument: unknown instrument 'lute'",
  };
  ASSERT_EQ(report.errors.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(report.errors[i].rfind(expected[i], 0), 0u) << report.errors[i];
    EXPECT_TRUE(log.Contains(LogLevel::Error, expected[i])) << expected[i];
  }
  EXPECT_FALSE(bank.LoadText("{", "cut.json", audio).Ok());
  EXPECT_EQ(bank.Load("/no/such/folder", audio).errors.size(), 1u);
}

TEST_F(SoundBankCache, SecondLoadReadsIdenticalSamplesFromTheCache) {
  AudioSystem first, second;
  const SoundBank::Report rendered = SoundBank(path).Load(EXAMPLES, first);
  EXPECT_EQ(rendered.cachedRecords, 0);
  const SoundBank::Report cached = SoundBank(path).Load(EXAMPLES, second);
  EXPECT_EQ(cached.cachedRecords, 6);  // every record of the examples
  EXPECT_EQ(cached.clips, rendered.clips);
  for (const char* name : {"Click", "Sword Whoosh 2", "Crypt Walk"}) {
    ASSERT_NE(second.FindClip(name), nullptr) << name;
    EXPECT_EQ(second.FindClip(name)->samples, first.FindClip(name)->samples) << name;
  }
}

TEST_F(SoundBankCache, ChangedOrDamagedRecordsAreRenderedAgain) {
  {
    AudioSystem audio;
    EXPECT_EQ(SoundBank(path).LoadText(TWO_BEEPS, "a.json", audio).cachedRecords, 0);
  }
  std::string changed = TWO_BEEPS;
  changed.replace(changed.find("220"), 3, "330");
  AudioSystem audio;
  EXPECT_EQ(SoundBank(path).LoadText(changed, "a.json", audio).cachedRecords, 1);  // only Hiss

  // Cut every cache file short: each is refused whole and the records render again.
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    std::filesystem::resize_file(entry.path(), std::filesystem::file_size(entry.path()) / 2);
  }
  AudioSystem again;
  const SoundBank::Report report = SoundBank(path).LoadText(changed, "a.json", again);
  EXPECT_EQ(report.cachedRecords, 0);
  EXPECT_EQ(report.clips, 3);
  EXPECT_EQ(again.FindClip("Hiss 2")->samples, audio.FindClip("Hiss 2")->samples);
}

TEST_F(SoundBankCache, PruningDropsOnlyRecordsNoLongerLoaded) {
  {
    AudioSystem audio;
    SoundBank(path).LoadText(TWO_BEEPS, "a.json", audio);
  }
  std::ofstream(path / "notes.txt") << "not ours";
  std::string changed = TWO_BEEPS;
  changed.replace(changed.find("220"), 3, "330");
  AudioSystem audio;
  SoundBank bank(path);
  bank.LoadText(changed, "a.json", audio);
  EXPECT_EQ(bank.PruneCache(), 1);  // the old "Low"
  EXPECT_EQ(bank.PruneCache(), 0);
  EXPECT_TRUE(std::filesystem::exists(path / "notes.txt"));
  AudioSystem again;
  EXPECT_EQ(SoundBank(path).LoadText(changed, "a.json", again).cachedRecords, 2);
}

TEST(AudioClipCache, KeyFollowsTheTextAndTheRendererVersion) {
  const uint64_t key = AudioClipCache::Key("{\"name\":\"A\"}", 1);
  EXPECT_EQ(key, AudioClipCache::Key("{\"name\":\"A\"}", 1));
  EXPECT_NE(key, AudioClipCache::Key("{\"name\":\"B\"}", 1));
  EXPECT_NE(key, AudioClipCache::Key("{\"name\":\"A\"}", 2));
  EXPECT_FALSE(AudioClipCache({}).Find(key).has_value());
  EXPECT_FALSE(AudioClipCache({}).Store(key, {}));
}
