#include "platform/audio/AudioClipCache.hpp"

#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

namespace engine {

namespace {

constexpr char MAGIC[4] = {'S', 'K', 'A', 'C'};
constexpr uint32_t FORMAT = 1;
constexpr uint32_t MAX_SAMPLES = 1u << 28;  // far beyond any clip; guards against a corrupt count

void WriteU32(std::ofstream& out, uint32_t value) { out.write(reinterpret_cast<const char*>(&value), sizeof value); }

bool ReadU32(std::ifstream& in, uint32_t& value) {
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

std::optional<AudioClip> ReadClip(std::ifstream& in) {
  uint32_t nameLength = 0, frequency = 0, count = 0;
  if (!ReadU32(in, nameLength) || nameLength > 4096) return std::nullopt;
  std::string name(nameLength, '\0');
  if (!in.read(name.data(), nameLength) || !ReadU32(in, frequency) || !ReadU32(in, count) || count > MAX_SAMPLES) {
    return std::nullopt;
  }
  std::vector<float> samples(count);
  if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(count * sizeof(float)))) {
    return std::nullopt;
  }
  return AudioClip(std::move(name), std::move(samples), static_cast<int>(frequency));
}

}  // namespace

AudioClipCache::AudioClipCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

uint64_t AudioClipCache::Key(std::string_view recordText, int rendererVersion) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  const auto mix = [&hash](char c) { hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull; };
  for (const char c : std::to_string(rendererVersion) + "|") mix(c);
  for (const char c : recordText) mix(c);
  return hash;
}

std::optional<std::vector<AudioClip>> AudioClipCache::Find(uint64_t key) const {
  if (!Enabled()) return std::nullopt;
  std::ifstream in(PathOf(key), std::ios::binary);
  char magic[4] = {};
  uint32_t format = 0, count = 0;
  if (!in.read(magic, 4) || std::string_view(magic, 4) != std::string_view(MAGIC, 4)) return std::nullopt;
  if (!ReadU32(in, format) || format != FORMAT || !ReadU32(in, count) || count > 1000) return std::nullopt;
  std::vector<AudioClip> clips;
  for (uint32_t i = 0; i < count; ++i) {
    std::optional<AudioClip> clip = ReadClip(in);
    if (!clip) return std::nullopt;
    clips.push_back(std::move(*clip));
  }
  return clips;
}

bool AudioClipCache::Store(uint64_t key, const std::vector<AudioClip>& clips) const {
  if (!Enabled()) return false;
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  const std::filesystem::path target = PathOf(key);
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(MAGIC, 4);
    WriteU32(out, FORMAT);
    WriteU32(out, static_cast<uint32_t>(clips.size()));
    for (const AudioClip& clip : clips) {
      WriteU32(out, static_cast<uint32_t>(clip.name.size()));
      out.write(clip.name.data(), static_cast<std::streamsize>(clip.name.size()));
      WriteU32(out, static_cast<uint32_t>(clip.frequency));
      WriteU32(out, static_cast<uint32_t>(clip.samples.size()));
      out.write(reinterpret_cast<const char*>(clip.samples.data()),
                static_cast<std::streamsize>(clip.samples.size() * sizeof(float)));
    }
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  // A rename replaces the old file in one step, so a crash never leaves half a cache file.
  std::filesystem::rename(temporary, target, error);
  return !error;
}

int AudioClipCache::RemoveAllExcept(const std::set<uint64_t>& keep) const {
  if (!Enabled()) return 0;
  std::set<std::filesystem::path> kept;
  for (const uint64_t key : keep) kept.insert(PathOf(key));
  int removed = 0;
  std::error_code error;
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
  std::snprintf(name, sizeof name, "%016llx.clips", static_cast<unsigned long long>(key));
  return directory_ / name;
}

}  // namespace engine
