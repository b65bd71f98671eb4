/*
 * Exercises the path from JSON sound records to named clips in an AudioSystem, together with the
 * disk cache that lets later loads skip rendering. The bank tests load text or a folder and
 * compare the returned report with what the AudioSystem then holds. The cache tests use a new
 * SoundBank and a new AudioSystem for each load, so the directory is the only state carried
 * between loads and a cached record must have come from disk. Others work on the cache's byte
 * format directly, altering single fields of a valid file and expecting the parser to refuse the
 * result.
 */
#include "platform/audio/SoundBank.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/Loudness.hpp"
#include "platform/audio/Synth.hpp"
#include "platform/storage/Checksum.hpp"

using namespace engine;

namespace {

const std::filesystem::path EXAMPLES = std::filesystem::path(SEALKEEP_SOURCE_ASSETS) / "audio" / "examples";

// Largest absolute sample in [begin, end). The end is clamped to the vector, and a span that holds
// no samples gives 0.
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
    // Clears what an earlier run may have left if it stopped before TearDown; leftover records
    // would turn the expected misses into hits.
    std::filesystem::remove_all(path);
  }
  void TearDown() override { std::filesystem::remove_all(path); }
};

// Two records that make three clips: Low, Hiss 1 and Hiss 2. The text "220" occurs once, so tests
// can replace it to change the Low record and leave Hiss as it was.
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
    // Guards against a clip that loads but is practically silent, which the checks on its ends
    // would happily pass.
    EXPECT_GT(Peak(clip->samples, 0, clip->samples.size()), 0.1f) << name;
    if (std::string(name) == "Crypt Walk") continue;  // a loop: its ends meet instead
    // A sound that starts or ends on a non-zero sample clicks.
    const auto& s = clip->samples;
    EXPECT_LT(std::fabs(s.front()), 0.01f) << name;
    EXPECT_LT(Peak(s, s.size() - 20, s.size()), 0.01f) << name;
  }
  // The report's count has to match what the AudioSystem really holds, so a clip can't be counted
  // without being added.
  EXPECT_EQ(report.clips, static_cast<int>(audio.ClipCount()));
}

TEST(SoundBank, BadRecordsAreReportedWithFileAndEntryAndTheRestLoad) {
  // Has to exist before the load, since the log is checked below for the same errors the report
  // returns.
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
  // The two records named Good differ in length, 0.05 against 0.1, so a matching sample count
  // shows that the first was kept and the duplicate did not replace it.
  EXPECT_EQ(audio.FindClip("Good")->samples.size(), Synth::Render(Synth::Parse(R"({"name": "Good", "layers": [{"length": 0.05}]})"), {}).size());
  // Compared index by index, so the order is part of the test: the unknown top-level field is
  // reported first although it stands last in the text, then sounds, then songs.
  const std::vector<std::string> expected = {
      "sfx.json: unknown field music",
      "sfx.json: Broken.layers[0].wave: must be one of",
      "sfx.json: sounds[2]: needs a \"name\"",
      "sfx.json: Good: a clip named 'Good' is already loaded",
      "sfx.json: Bad Song.tracks[0].instrument: unknown instrument 'lute'",
  };
  ASSERT_EQ(report.errors.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // rfind with position 0 can match only at the start, so this is a prefix test; the message may
    // go on, for instance with the list of allowed waves.
    EXPECT_EQ(report.errors[i].rfind(expected[i], 0), 0u) << report.errors[i];
    EXPECT_TRUE(log.Contains(LogLevel::Error, expected[i])) << expected[i];
  }
  // Malformed JSON and a missing folder come back as errors in the report, and the same bank stays
  // usable between the two calls.
  EXPECT_FALSE(bank.LoadText("{", "cut.json", audio).Ok());
  EXPECT_EQ(bank.Load("/no/such/folder", audio).errors.size(), 1u);
}

TEST_F(SoundBankCache, SecondLoadReadsIdenticalSamplesFromTheCache) {
  AudioSystem first, second;
  const SoundBank::Report rendered = SoundBank(path).Load(EXAMPLES, first);
  EXPECT_EQ(rendered.cachedRecords, 0);
  const SoundBank::Report cached = SoundBank(path).Load(EXAMPLES, second);
  // Counts records, not clips: a record with several variants is one hit however many clips it
  // yields.
  EXPECT_EQ(cached.cachedRecords, 6);  // every record of the examples
  EXPECT_EQ(cached.clips, rendered.clips);
  for (const char* name : {"Click", "Sword Whoosh 2", "Crypt Walk"}) {
    ASSERT_NE(second.FindClip(name), nullptr) << name;
    // Exact float equality is intended: the cache must return the rendered samples bit for bit,
    // not an approximation.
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
  // A new AudioSystem is needed for each load, because names already present in the old one would
  // be reported as duplicates.
  AudioSystem audio;
  EXPECT_EQ(SoundBank(path).LoadText(changed, "a.json", audio).cachedRecords, 1);  // only Hiss

  // Cut every cache file short: each is refused whole and the records render again.
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    std::filesystem::resize_file(entry.path(), std::filesystem::file_size(entry.path()) / 2);
  }
  AudioSystem again;
  const SoundBank::Report report = SoundBank(path).LoadText(changed, "a.json", again);
  EXPECT_EQ(report.cachedRecords, 0);
  // Low plus the two Hiss variants: damaged cache files cost a new render, never a missing clip.
  EXPECT_EQ(report.clips, 3);
  // Holds only if rendering the same record twice gives the same samples, noise bursts included.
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
  // Pruning goes by what this bank object has loaded, so the load and the prune must use the same
  // one. The directory now holds three records: the 220 Low, the 330 Low and Hiss.
  bank.LoadText(changed, "a.json", audio);
  EXPECT_EQ(bank.PruneCache(), 1);  // the old "Low"
  EXPECT_EQ(bank.PruneCache(), 0);
  EXPECT_TRUE(std::filesystem::exists(path / "notes.txt"));
  AudioSystem again;
  // Both records still in use survived the two prunes, so nothing is rendered here.
  EXPECT_EQ(SoundBank(path).LoadText(changed, "a.json", again).cachedRecords, 2);
}

TEST(AudioClipCache, KeyFollowsTheTextAndTheRendererVersion) {
  const uint64_t key = AudioClipCache::Key("{\"name\":\"A\"}", 1);
  EXPECT_EQ(key, AudioClipCache::Key("{\"name\":\"A\"}", 1));
  EXPECT_NE(key, AudioClipCache::Key("{\"name\":\"B\"}", 1));
  EXPECT_NE(key, AudioClipCache::Key("{\"name\":\"A\"}", 2));
  // With no directory the cache is simply off: a lookup misses and a store reports false.
  EXPECT_FALSE(AudioClipCache({}).Find(key).has_value());
  EXPECT_FALSE(AudioClipCache({}).Store(key, {}));
}

namespace {

// The trailer made right again after a field was changed, as a forger (or a bug) would.
std::string Resealed(std::string bytes) {
  // The last eight bytes hold the checksum of everything before them, so the input must be at
  // least that long.
  bytes.resize(bytes.size() - sizeof(uint64_t));
  const uint64_t sum = Checksum(bytes);
  bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  return bytes;
}

// Overwrites four bytes in place and reseals, so the checksum matches and only the check on the
// field itself can refuse the file. The field must lie wholly inside the string.
std::string WithU32(std::string bytes, size_t at, uint32_t value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
  return Resealed(bytes);
}

// A cache file's name, without its extension, is its key in hexadecimal.
uint64_t KeyOf(const std::filesystem::path& file) { return std::stoull(file.stem().string(), nullptr, 16); }

}  // namespace

TEST(AudioClipCache, RefusesEveryDamagedOrImpossibleFile) {
  constexpr uint64_t key = 42;
  const std::vector<float> samples{0.5f, -0.5f, 0.25f};
  const auto clip = [&](std::vector<float> s, int frequency = 44100, int channels = 1) {
    return AudioClipCache::Bytes(key, {AudioClip("A", std::move(s), frequency, channels)});
  };
  const std::string good = clip(samples);
  // The unaltered file must parse first; otherwise the refusals below would prove nothing.
  ASSERT_TRUE(AudioClipCache::Parse(good, key).has_value());
  EXPECT_EQ(AudioClipCache::Parse(good, key)->front().samples, samples);
  const auto stereo = AudioClipCache::Parse(clip({0.5f, -0.5f}, 44100, 2), key);
  ASSERT_TRUE(stereo.has_value());
  EXPECT_EQ(stereo->front().channels, 2);

  // Offsets: magic 4, format 4, key 8, clip count 4, then name length 4, "A", frequency 4,
  // channels 4, sample count 4.
  constexpr size_t nameLengthAt = 20, frequencyAt = 25, channelsAt = 29, countAt = 33;
  std::string flipped = good;
  // Changes a byte of the first sample without resealing. On a little-endian machine the value
  // stays an ordinary number near 0.5, so the checksum is what has to catch it.
  flipped[countAt + 4] ^= 0x40;
  // The first three cases are broken as raw bytes; the others carry a matching checksum and must
  // fail on their content. For example, three samples can't fill whole stereo frames, and a count
  // of 4 claims one sample more than the file holds.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() - 5)},
      {"a flipped byte", flipped},
      {"trailing bytes", Resealed(good.substr(0, good.size() - 8) + "zzzz" + good.substr(good.size() - 8))},
      {"negative frequency", clip(samples, -1)},
      {"zero frequency", clip(samples, 0)},
      {"absurd frequency", WithU32(good, frequencyAt, 1u << 31)},
      {"NaN sample", clip({0.1f, std::numeric_limits<float>::quiet_NaN()})},
      {"infinite sample", clip({std::numeric_limits<float>::infinity()})},
      {"huge sample", clip({1e30f})},
      {"no channels", WithU32(good, channelsAt, 0)},
      {"three channels", WithU32(good, channelsAt, 3)},
      {"stereo with a sample short of a frame", clip(samples, 44100, 2)},
      {"sample count of 2^28", WithU32(good, countAt, 1u << 28)},
      {"sample count one too many", WithU32(good, countAt, 4)},
      {"name longer than the file", WithU32(good, nameLengthAt, 1u << 30)},
      {"empty name", WithU32(good, nameLengthAt, 0)},
      {"clip count of 2^31", WithU32(good, 16, 1u << 31)},
  };
  for (const auto& [label, bytes] : cases) {
    EXPECT_FALSE(AudioClipCache::Parse(bytes, key).has_value()) << label;
  }
  // The file itself is intact here; it is refused because the key stored inside differs from the
  // one asked for.
  EXPECT_FALSE(AudioClipCache::Parse(good, key + 1).has_value()) << "stored under another key";
}

TEST_F(SoundBankCache, ACacheFileNamingOtherClipsIsRenderedAgainAndRewritten) {
  AudioSystem first;
  SoundBank(path).LoadText(TWO_BEEPS, "a.json", first);
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    std::vector<AudioClip> clips = *AudioClipCache(path).Find(KeyOf(entry.path()));
    for (AudioClip& clip : clips) clip.name = "Renamed " + clip.name;
    // Writes a file that is valid in itself, with the right key and checksum, so only comparing
    // its clip names with the record can reveal the mismatch. The temporary stream closes at the
    // end of the statement, so the bytes are written before the next load.
    std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << AudioClipCache::Bytes(KeyOf(entry.path()), clips);
  }
  AudioSystem second;
  const SoundBank::Report report = SoundBank(path).LoadText(TWO_BEEPS, "a.json", second);
  EXPECT_TRUE(report.Ok());
  EXPECT_EQ(report.cachedRecords, 0);
  EXPECT_EQ(second.FindClip("Low")->samples, first.FindClip("Low")->samples);
  AudioSystem third;
  // Two hits show that the previous load replaced the renamed files with good ones.
  EXPECT_EQ(SoundBank(path).LoadText(TWO_BEEPS, "a.json", third).cachedRecords, 2);
}

// Records written 20 dB apart come out 10 dB apart, so loud stays louder but nothing buries the
// rest; songs of any gain come out equally loud; no clip peaks above -3 dBFS.
TEST(SoundBank, LevelsSoundsHalfwayAndSongsAllTheWayBelowTheClipCeiling) {
  AudioSystem audio;
  const SoundBank::Report report = SoundBank().LoadText(R"({"sounds": [
      {"name": "Soft", "layers": [{"frequency": 440, "length": 0.5, "gain": 0.05}]},
      {"name": "Loud", "layers": [{"frequency": 440, "length": 0.5, "gain": 0.5}]},
      {"name": "Slam", "layers": [{"wave": "square", "frequency": 60, "length": 1, "gain": 1}]}],
    "songs": [
      {"name": "Hushed", "gain": 0.05, "bars": 1, "tracks": [{"instrument": "kick", "pattern": "x x x x"}]},
      {"name": "Blaring", "gain": 4, "bars": 1, "tracks": [{"instrument": "kick", "pattern": "x x x x"}]}]})",
                                                        "levels.json", audio);
  ASSERT_TRUE(report.Ok()) << report.errors.front();
  // Songs are measured by their average and sounds by their loudest moment, since a short sound's
  // average would depend on how much quiet surrounds it.
  const auto loudness = [&](const char* name, bool song) {
    const auto clip = audio.FindClip(name);
    return song ? Loudness::Average(clip->samples, clip->frequency)
                : Loudness::LoudestMomentary(clip->samples, clip->frequency);
  };
  // Gains of 0.05 and 0.5 differ by a factor of ten, which is 20 dB; levelling halfway leaves 10.
  EXPECT_NEAR(loudness("Loud", false) - loudness("Soft", false), 10.0f, 0.2f);
  // The song gains are 80 times apart, about 38 dB, and the whole difference must vanish.
  EXPECT_NEAR(loudness("Blaring", true), loudness("Hushed", true), 0.1f);
  for (const char* name : {"Soft", "Loud", "Slam", "Hushed", "Blaring"}) {
    const auto& s = audio.FindClip(name)->samples;
    // -3 dBFS is 10^(-3/20), about 0.708 of full scale; the small addition allows for float
    // rounding.
    EXPECT_LE(Peak(s, 0, s.size()), std::pow(10.0f, -3.0f / 20.0f) + 1e-6f) << name;
  }
}
