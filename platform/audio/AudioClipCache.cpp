/*
 * Turns a list of rendered clips into one checksummed file per key and reads it back, treating a
 * file that fails a check as a miss. Bytes and Parse are two halves of one layout: magic, format,
 * key, clip count, the clips, then a checksum over all that precedes it. Store and Find wrap them
 * in file access, with PathOf naming the file for both. A change to the order or width of a field
 * has to be made on the writing and the reading side together, with a new FORMAT.
 */
#include "platform/audio/AudioClipCache.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/storage/Checksum.hpp"
#include "platform/storage/SafeFile.hpp"

namespace engine {

namespace {

constexpr char MAGIC[4] = {'S', 'K', 'A', 'C'};
// Parse accepts this value alone, so files written in another layout read as misses.
constexpr uint32_t FORMAT = 3;  // 3: clips carry their channel count
constexpr size_t TRAILER = sizeof(uint64_t);
constexpr uint32_t MAX_CLIPS = 1000;
constexpr uint32_t MAX_NAME = 4096;
constexpr uint32_t MAX_FREQUENCY = 384000;

// Appends the value as it lies in memory, which Take mirrors. The argument's type sets the width
// on disk, hence the casts to uint32_t in Bytes.
template <typename T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// Reads the file front to back; every take is checked against what is left, so a count in the
/// file can never make it allocate or read more than the file holds.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  template <typename T>
  bool Take(T& value) {
    if (Left() < sizeof value) return false;
    // Copied rather than read through a cast pointer, because a name of odd length leaves the
    // fields after it unaligned.
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool TakeText(size_t length, std::string& text) {
    if (Left() < length) return false;
    text.assign(bytes_.data() + at_, length);
    at_ += length;
    return true;
  }
  // Cannot wrap below zero: at_ moves only after a take has been checked against this value.
  size_t Left() const { return bytes_.size() - at_; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

bool IsSample(float s) { return std::isfinite(s) && std::fabs(s) <= 1.0f; }

std::optional<AudioClip> ReadClip(Reader& in) {
  uint32_t nameLength = 0, frequency = 0, channels = 0, count = 0;
  std::string name;
  // The order of the tests matters. The count is held against the bytes left before samples is
  // allocated, by division so that a huge count cannot overflow: with 40 bytes left, at most 10
  // samples pass. The channel count is known to be 1 or 2 before the modulo, which refuses half a
  // stereo frame.
  if (!in.Take(nameLength) || nameLength == 0 || nameLength > MAX_NAME || !in.TakeText(nameLength, name) ||
      !in.Take(frequency) || frequency == 0 || frequency > MAX_FREQUENCY || !in.Take(channels) ||
      (channels != 1 && channels != 2) || !in.Take(count) || count > in.Left() / sizeof(float) || count % channels != 0) {
    return std::nullopt;
  }
  std::vector<float> samples(count);
  for (float& s : samples) {
    if (!in.Take(s) || !IsSample(s)) return std::nullopt;
  }
  return AudioClip(std::move(name), std::move(samples), static_cast<int>(frequency), static_cast<int>(channels));
}

}  // namespace

AudioClipCache::AudioClipCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

uint64_t AudioClipCache::Key(std::string_view recordText, int rendererVersion) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  const auto mix = [&hash](char c) { hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull; };
  // The separator keeps version and text apart: version 1 with "2x" hashes "1|2x", version 12 with
  // "x" hashes "12|x".
  for (const char c : std::to_string(rendererVersion) + "|") mix(c);
  for (const char c : recordText) mix(c);
  return hash;
}

std::optional<std::vector<AudioClip>> AudioClipCache::Find(uint64_t key) const {
  if (!Enabled()) return std::nullopt;
  std::string bytes, why;
  if (SafeFile::ReadAll(PathOf(key), bytes, why, MAX_FILE_BYTES) != SafeFile::ReadResult::Ok) return std::nullopt;
  return Parse(bytes, key);
}

std::optional<std::vector<AudioClip>> AudioClipCache::Parse(std::string_view bytes, uint64_t key) {
  // The size test comes first, so that the subtraction below cannot wrap; 12 bytes is the least
  // that passes.
  if (bytes.size() < sizeof MAGIC + TRAILER || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - TRAILER);
  uint64_t checksum = 0;
  std::memcpy(&checksum, bytes.data() + body.size(), sizeof checksum);
  if (checksum != Checksum(body)) return std::nullopt;
  Reader in(body.substr(sizeof MAGIC));
  uint32_t format = 0, count = 0;
  uint64_t storedKey = 0;
  // The key is compared although the file is named after it, so a renamed or copied file is not
  // taken for another record's.
  if (!in.Take(format) || format != FORMAT || !in.Take(storedKey) || storedKey != key || !in.Take(count) ||
      count > MAX_CLIPS) {
    return std::nullopt;
  }
  std::vector<AudioClip> clips;
  for (uint32_t i = 0; i < count; ++i) {
    std::optional<AudioClip> clip = ReadClip(in);
    if (!clip) return std::nullopt;
    clips.push_back(std::move(*clip));
  }
  // Bytes left over mean that the counts and the contents disagree, so the whole file is refused.
  if (in.Left() != 0) return std::nullopt;
  return clips;
}

std::string AudioClipCache::Bytes(uint64_t key, const std::vector<AudioClip>& clips) {
  std::string bytes(MAGIC, sizeof MAGIC);
  Put(bytes, FORMAT);
  Put(bytes, key);
  Put(bytes, static_cast<uint32_t>(clips.size()));
  for (const AudioClip& clip : clips) {
    Put(bytes, static_cast<uint32_t>(clip.name.size()));
    bytes += clip.name;
    Put(bytes, static_cast<uint32_t>(clip.frequency));
    Put(bytes, static_cast<uint32_t>(clip.channels));
    Put(bytes, static_cast<uint32_t>(clip.samples.size()));
    bytes.append(reinterpret_cast<const char*>(clip.samples.data()), clip.samples.size() * sizeof(float));
  }
  // The checksum is computed before Put appends it, so it covers exactly the bytes that Parse
  // takes as the body.
  Put(bytes, Checksum(bytes));
  return bytes;
}

bool AudioClipCache::Store(uint64_t key, const std::vector<AudioClip>& clips) const {
  if (!Enabled()) return false;
  std::error_code error;
  // The error argument keeps this from throwing; the result rests on the write alone.
  std::filesystem::create_directories(directory_, error);
  std::string why;
  return SafeFile::WriteAtomically(PathOf(key), Bytes(key, clips), why);
}

int AudioClipCache::RemoveAllExcept(const std::set<uint64_t>& keep) const {
  if (!Enabled()) return 0;
  std::set<std::filesystem::path> kept;
  for (const uint64_t key : keep) kept.insert(PathOf(key));
  int removed = 0;
  std::error_code error;
  // When the directory cannot be opened the iterator starts at its end, and nothing is removed.
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    // Only our own files: the directory may be shared with other caches.
    if (entry.path().extension() != ".clips" || kept.count(entry.path()) != 0) continue;
    std::error_code ignored;
    removed += std::filesystem::remove(entry.path(), ignored) ? 1 : 0;
  }
  return removed;
}

std::filesystem::path AudioClipCache::PathOf(uint64_t key) const {
  char name[32];
  // Sixteen hex digits, the extension and the terminator take 23 of the 32 characters.
  std::snprintf(name, sizeof name, "%016llx.clips", static_cast<unsigned long long>(key));
  return directory_ / name;
}

}  // namespace engine
