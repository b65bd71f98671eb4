#include "platform/audio/SoundBank.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/Log.hpp"
#include "platform/ThreadPool.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/Loudness.hpp"
#include "platform/audio/MusicSequencer.hpp"
#include "platform/audio/Synth.hpp"
#include "platform/audio/SynthError.hpp"
#include "platform/audio/SynthPatchReader.hpp"

namespace engine {

namespace {

using nlohmann::json;

void Refuse(const std::string& message, SoundBank::Report& report) {
  Log::Error(message);
  report.errors.push_back(message);
}

// The errors were logged when Refuse recorded them, so they are only copied here.
void Merge(SoundBank::Report from, SoundBank::Report& into) {
  into.clips += from.clips;
  into.cachedRecords += from.cachedRecords;
  into.sounds.insert(into.sounds.end(), from.sounds.begin(), from.sounds.end());
  into.songs.insert(into.songs.end(), from.songs.begin(), from.songs.end());
  into.errors.insert(into.errors.end(), from.errors.begin(), from.errors.end());
}

// A record without a usable name, even one that is no object, is called by its place, such as
// sounds[3].
std::string EntryName(const json& record, const std::string& fallback) {
  const auto it = record.is_object() ? record.find("name") : record.end();
  if (it != record.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
  return fallback;
}

// Changed whenever the levelling below would change a cached clip.
constexpr const char* LEVELLING = " levelled 1";

uint64_t RecordKey(const std::string& recordText, bool song) {
  return AudioClipCache::Key(recordText + (song ? "song" : "sound") + LEVELLING, Synth::VERSION);
}

// A cache file is the record's only when it holds the clips the record names, at the rate the
// renderers use; anything else is rendered again and the file replaced.
bool FitsRecord(const std::vector<AudioClip>& clips, const std::string& recordText, bool song, const std::string& entry) {
  std::vector<std::string> names;
  try {
    names = song ? std::vector<std::string>{EntryName(json::parse(recordText, nullptr, false), "")}
                 : Synth::ClipNames(SynthPatchReader::Read(recordText, entry));
  } catch (const SynthError&) {
    return false;  // synthesis reports the record's fault
  }
  // One record may give several clips, so count, names and order must agree.
  if (clips.size() != names.size()) return false;
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name != names[i] || clips[i].frequency != Synth::SAMPLE_RATE) return false;
  }
  return true;
}

/// One record of a bank file on its way to clips: read back from the cache, or synthesized.
struct PendingRecord {
  std::string entry;
  std::string recordText;
  uint64_t key = 0;
  bool song = false;
  bool cached = false;
  std::vector<AudioClip> clips;
  // Set when synthesis failed; the record's clips are then not stored or registered.
  std::optional<std::string> failure;
};

// Records are written by ear, one at a time, and come out anywhere from a whisper to full scale.
// Every song is brought to one loudness; every sound halfway to another, so that loud stays louder
// than soft but nothing buries the rest. No clip peaks above the ceiling, so the mix keeps room.
constexpr float SONG_LOUDNESS = -22.5f;
constexpr float SOUND_LOUDNESS = -21.0f;
constexpr float SOUND_SPREAD_KEPT = 0.5f;
constexpr float CLIP_PEAK_DB = -3.0f;

float PeakOf(const std::vector<AudioClip>& clips) {
  float peak = 0.0f;
  for (const AudioClip& clip : clips) {
    for (const float s : clip.samples) peak = std::max(peak, std::fabs(s));
  }
  return peak;
}

// One gain for all the variants of a record, so they keep their differences.
void Level(std::vector<AudioClip>& clips, bool song) {
  float loudness = Loudness::SILENCE;
  for (const AudioClip& clip : clips) {
    loudness = std::max(loudness, song ? Loudness::Average(clip.samples, clip.frequency, clip.channels)
                                       : Loudness::LoudestMomentary(clip.samples, clip.frequency));
  }
  const float peak = PeakOf(clips);
  if (loudness <= Loudness::SILENCE || peak <= 0.0f) return;
  const float wanted = song ? SONG_LOUDNESS : SOUND_LOUDNESS + (loudness - SOUND_LOUDNESS) * SOUND_SPREAD_KEPT;
  const float gain = std::min(std::pow(10.0f, (wanted - loudness) / 20.0f), std::pow(10.0f, CLIP_PEAK_DB / 20.0f) / peak);
  for (AudioClip& clip : clips) {
    for (float& s : clip.samples) s *= gain;
  }
}

void Synthesize(PendingRecord& record) {
  try {
    if (record.song) {
      record.clips.push_back(MusicSequencer::Render(record.recordText, record.entry));
    } else {
      record.clips = Synth::RenderClips(SynthPatchReader::Read(record.recordText, record.entry));
    }
    Level(record.clips, record.song);
  } catch (const SynthError& e) {
    record.failure = e.what();
  }
}

}  // namespace

SoundBank::SoundBank(std::filesystem::path cacheDirectory) : cache_(std::move(cacheDirectory)) {}

SoundBank::Report SoundBank::Load(const std::filesystem::path& directory, AudioSystem& audio) {
  Report report;
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // A directory that cannot be opened gives no entries and sets the code, so the check can wait
  // until after the loop.
  if (error) {
    Refuse(directory.string() + ": cannot read the sound directory (" + error.message() + ")", report);
    return report;
  }
  // Directory order is unspecified; sorting makes it fixed which file wins a contested clip name.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) Merge(LoadFile(file, audio), report);
  return report;
}

SoundBank::Report SoundBank::LoadFile(const std::filesystem::path& file, AudioSystem& audio) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Report report;
    Refuse(file.string() + ": cannot open", report);
    return report;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), file.string(), audio);
}

SoundBank::Report SoundBank::LoadText(std::string_view text, const std::string& source, AudioSystem& audio) {
  Report report;
  const json file = json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) {
    Refuse(source + ": not a JSON object of \"sounds\" and \"songs\"", report);
    return report;
  }
  for (const auto& item : file.items()) {
    if (item.key() != "sounds" && item.key() != "songs") Refuse(source + ": unknown field " + item.key(), report);
  }
  // Sounds go first, so a song that shares a sound's clip name within the file is the one refused.
  for (const char* list : {"sounds", "songs"}) {
    const auto it = file.find(list);
    if (it == file.end()) continue;
    if (!it->is_array()) {
      Refuse(source + ": \"" + list + "\" must be a list", report);
      continue;
    }
    const bool songs = std::string_view(list) == "songs";
    // Sized up front, because the parallel step writes to elements by index and the vector must
    // not move them.
    std::vector<PendingRecord> records(it->size());
    std::vector<size_t> toSynthesize;
    for (size_t i = 0; i < it->size(); ++i) {
      const json& record = (*it)[i];
      PendingRecord& pending = records[i];
      pending.entry = EntryName(record, std::string(list) + "[" + std::to_string(i) + "]");
      // json objects keep their keys sorted, so the dump is the same for the same record.
      pending.recordText = record.dump();
      pending.key = RecordKey(pending.recordText, songs);
      pending.song = songs;
      usedKeys_.insert(pending.key);
      std::optional<std::vector<AudioClip>> cached = cache_.Find(pending.key);
      if (cached && FitsRecord(*cached, pending.recordText, songs, pending.entry)) {
        pending.clips = std::move(*cached);
        pending.cached = true;
      } else {
        toSynthesize.push_back(i);
      }
    }
    // Synthesis is pure and shared out over the cores; the cache and the bank stay in record order.
    ThreadPool().ForEach(toSynthesize.size(), [&](size_t n) { Synthesize(records[toSynthesize[n]]); });
    for (PendingRecord& pending : records) {
      if (pending.failure) {
        Refuse(source + ": " + *pending.failure, report);
        continue;
      }
      if (pending.cached) {
        ++report.cachedRecords;
      } else if (cache_.Enabled() && !cache_.Store(pending.key, pending.clips)) {
        // Only a warning: the clips are in memory and are registered anyway, but a later load has
        // to synthesize them again.
        Log::Warning(pending.entry + ": could not write the sound cache");
      }
      // Comes after Store, because it moves the clips out of the record.
      Register(std::move(pending.clips), songs, source + ": " + pending.entry, audio, report);
    }
  }
  return report;
}

void SoundBank::Register(std::vector<AudioClip> clips, bool songs, const std::string& where, AudioSystem& audio, Report& report) {
  for (AudioClip& clip : clips) {
    // AddClip would replace a clip of the same name, so the first one is kept by refusing the
    // second here. Only names this bank registered are known.
    if (!names_.insert(clip.name).second) {
      Refuse(where + ": a clip named '" + clip.name + "' is already loaded", report);
      continue;
    }
    (songs ? report.songs : report.sounds).push_back(clip.name);
    audio.AddClip(std::move(clip));
    ++report.clips;
  }
}

}  // namespace engine
