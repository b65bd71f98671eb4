#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioClipCache.hpp"

namespace engine {

class AudioSystem;

/// Loads the game's sounds and music from JSON files of records, renders them, levels them (every
/// song to one loudness, every sound halfway to a common one, no clip above -3 dBFS) and registers
/// the clips in an audio system by name. A file holds {"sounds": [sound records], "songs": [song
/// records]}. A bad record is logged and reported with its file and entry; the rest still load.
class SoundBank {
 public:
  struct Report {
    int clips = 0;                    ///< clips registered
    int cachedRecords = 0;            ///< records read from the cache instead of rendered
    std::vector<std::string> sounds;  ///< names of the registered sound clips, in load order
    std::vector<std::string> songs;   ///< names of the registered music clips, in load order
    std::vector<std::string> errors;  ///< one per refused file or record
    bool Ok() const { return errors.empty(); }
  };

  /// Keeps rendered clips in `cacheDirectory`; with none, every load renders everything.
  explicit SoundBank(std::filesystem::path cacheDirectory = {});

  /// Renders every *.json file of `directory` in name order.
  Report Load(const std::filesystem::path& directory, AudioSystem& audio);
  /// Renders the records of one file.
  Report LoadFile(const std::filesystem::path& file, AudioSystem& audio);
  /// Renders the records of a file's text; `source` names it in errors.
  Report LoadText(std::string_view text, const std::string& source, AudioSystem& audio);
  /// Deletes cached clips of records that this bank has not loaded, such as older versions of
  /// edited records; call after every load. Returns how many went.
  int PruneCache() const { return cache_.RemoveAllExcept(usedKeys_); }

 private:
  void Register(std::vector<AudioClip> clips, bool songs, const std::string& where, AudioSystem& audio, Report& report);
  AudioClipCache cache_;
  std::set<std::string> names_;  // clip names taken so far, to refuse duplicates
  std::set<uint64_t> usedKeys_;
};

}  // namespace engine
