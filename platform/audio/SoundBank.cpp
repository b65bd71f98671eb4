#include "platform/audio/SoundBank.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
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

void Merge(SoundBank::Report from, SoundBank::Report& into) {
  into.clips += from.clips;
  into.cachedRecords += from.cachedRecords;
  into.sounds.insert(into.sounds.end(), from.sounds.begin(), from.sounds.end());
  into.songs.insert(into.songs.end(), from.songs.begin(), from.songs.end());
  into.errors.insert(into.errors.end(), from.errors.begin(), from.errors.end());
}

std::string EntryName(const json& record, const std::string& fallback) {
  const auto it = record.is_object() ? record.find("name") : record.end();
  if (it != record.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
  return fallback;
}

uint64_t RecordKey(const std::string& recordText, bool song) {
  return AudioClipCache::Key(recordText + (song ? "song" : "sound"), Synth::VERSION);
}

// A cache file is the record's only when it holds the clips the record names, at the rate the
// renderers use; anything else is rendered again and the file replaced.
bool FitsRecord(const std::vector<AudioClip>& clips, const std::string& recordText, bool song, const std::string& entry) {
  const std::vector<std::string> names =
      song ? std::vector<std::string>{EntryName(json::parse(recordText, nullptr, false), "")}
           : Synth::ClipNames(SynthPatchReader::Read(recordText, entry));
  if (clips.size() != names.size()) return false;
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name != names[i] || clips[i].frequency != Synth::SAMPLE_RATE) return false;
  }
  return true;
}

std::vector<AudioClip> RenderRecord(const std::string& recordText, uint64_t key, bool song, const std::string& entry,
                                    const AudioClipCache& cache, SoundBank::Report& report) {
  std::optional<std::vector<AudioClip>> cached = cache.Find(key);
  if (cached && FitsRecord(*cached, recordText, song, entry)) {
    ++report.cachedRecords;
    return std::move(*cached);
  }
  std::vector<AudioClip> clips;
  if (song) {
    clips.push_back(MusicSequencer::Render(recordText, entry));
  } else {
    clips = Synth::RenderClips(SynthPatchReader::Read(recordText, entry));
  }
  if (cache.Enabled() && !cache.Store(key, clips)) Log::Warning(entry + ": could not write the sound cache");
  return clips;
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
  if (error) {
    Refuse(directory.string() + ": cannot read the sound directory (" + error.message() + ")", report);
    return report;
  }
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
  for (const char* list : {"sounds", "songs"}) {
    const auto it = file.find(list);
    if (it == file.end()) continue;
    if (!it->is_array()) {
      Refuse(source + ": \"" + list + "\" must be a list", report);
      continue;
    }
    const bool songs = std::string_view(list) == "songs";
    for (size_t i = 0; i < it->size(); ++i) {
      const json& record = (*it)[i];
      const std::string entry = EntryName(record, std::string(list) + "[" + std::to_string(i) + "]");
      // json objects keep their keys sorted, so the dump is the same for the same record.
      const std::string recordText = record.dump();
      const uint64_t key = RecordKey(recordText, songs);
      usedKeys_.insert(key);
      try {
        Register(RenderRecord(recordText, key, songs, entry, cache_, report), songs, source + ": " + entry, audio, report);
      } catch (const SynthError& e) {
        Refuse(source + ": " + e.what(), report);
      }
    }
  }
  return report;
}

void SoundBank::Register(std::vector<AudioClip> clips, bool songs, const std::string& where, AudioSystem& audio, Report& report) {
  for (AudioClip& clip : clips) {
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
