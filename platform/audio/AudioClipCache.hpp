#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace engine {

/// Rendered clips kept on disk, one file per record, keyed by a hash of the record's text, so
/// that a start after the first skips the synthesis of records that did not change.
class AudioClipCache {
 public:
  /// Far beyond the longest song; a bigger file is damaged and is not read.
  static constexpr size_t MAX_FILE_BYTES = 256u << 20;

  /// An empty directory disables the cache.
  explicit AudioClipCache(std::filesystem::path directory);

  /// The key of a record: a 64-bit hash of its text and of the renderer's version.
  static uint64_t Key(std::string_view recordText, int rendererVersion);
  /// The clips stored under `key`, or nothing when absent, damaged (checksum), stored under another
  /// key, or holding anything a clip cannot be: a zero or absurd frequency, samples that are not
  /// finite or outside [-1, 1], counts beyond the file's own size.
  std::optional<std::vector<AudioClip>> Find(uint64_t key) const;
  /// What `Find` does with the bytes of a file; what `Store` writes is `Bytes`.
  static std::optional<std::vector<AudioClip>> Parse(std::string_view bytes, uint64_t key);
  static std::string Bytes(uint64_t key, const std::vector<AudioClip>& clips);
  /// Stores the clips under `key`, written whole or not at all; false when it could not be written.
  bool Store(uint64_t key, const std::vector<AudioClip>& clips) const;
  /// Deletes the cache files of every key not in `keep`; returns how many went.
  int RemoveAllExcept(const std::set<uint64_t>& keep) const;
  bool Enabled() const { return !directory_.empty(); }

 private:
  std::filesystem::path PathOf(uint64_t key) const;
  std::filesystem::path directory_;
};

}  // namespace engine
