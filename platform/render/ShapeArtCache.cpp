#include "platform/render/ShapeArtCache.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/render/ShapeArt.hpp"
#include "platform/storage/SafeFile.hpp"

namespace engine {

namespace {

constexpr char MAGIC[4] = {'S', 'K', 'A', 'T'};
constexpr uint32_t FORMAT = 1;
constexpr size_t HEADER = sizeof MAGIC + sizeof(uint32_t) + sizeof(uint64_t) + sizeof(uint32_t);
constexpr size_t TRAILER = sizeof(uint64_t);

/// A word at a time: checking a few megabytes of texels must stay far cheaper than painting them.
uint64_t Checksum(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    hash = (hash ^ word) * 1099511628211ull;
    hash ^= hash >> 29;
  }
  for (; i < bytes.size(); ++i) hash = (hash ^ uint8_t(bytes[i])) * 1099511628211ull;
  return hash;
}

template <typename T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
T Take(std::string_view bytes, size_t& at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  at += sizeof value;
  return value;
}

size_t PixelBytes(const Texture& t) { return size_t(t.width) * size_t(t.height) * sizeof(uint32_t); }

size_t FileSize(const std::vector<Texture>& textures) {
  size_t size = HEADER + TRAILER;
  for (const Texture& t : textures) size += 2 * sizeof(uint32_t) + PixelBytes(t);
  return size;
}

}  // namespace

ShapeArtCache::ShapeArtCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

uint64_t ShapeArtCache::Key(std::string_view documentText) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  const auto mix = [&hash](char c) { hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull; };
  for (const char c : std::to_string(ShapeArt::PAINT_VERSION) + "|") mix(c);
  for (const char c : documentText) mix(c);
  return hash;
}

bool ShapeArtCache::Find(uint64_t key, std::vector<Texture>& textures) {
  if (!Enabled()) return false;
  used_.insert(key);
  std::string bytes, why;
  if (SafeFile::ReadAll(PathOf(key), bytes, why) != SafeFile::ReadResult::Ok) return false;
  // The sizes come from the document, so a file of any other length is damaged or stale.
  if (bytes.size() != FileSize(textures) || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) return false;
  const std::string_view body(bytes.data(), bytes.size() - TRAILER);
  size_t at = body.size();
  if (Take<uint64_t>(bytes, at) != Checksum(body)) return false;
  at = sizeof MAGIC;
  if (Take<uint32_t>(bytes, at) != FORMAT || Take<uint64_t>(bytes, at) != key ||
      Take<uint32_t>(bytes, at) != textures.size()) {
    return false;
  }
  std::vector<size_t> offsets;
  for (const Texture& t : textures) {
    if (Take<uint32_t>(bytes, at) != uint32_t(t.width) || Take<uint32_t>(bytes, at) != uint32_t(t.height)) return false;
    offsets.push_back(at);
    at += PixelBytes(t);
  }
  for (size_t i = 0; i < textures.size(); ++i) {
    textures[i].pixels.resize(size_t(textures[i].width) * size_t(textures[i].height));
    std::memcpy(textures[i].pixels.data(), bytes.data() + offsets[i], PixelBytes(textures[i]));
  }
  return true;
}

bool ShapeArtCache::Store(uint64_t key, const std::vector<Texture>& textures) {
  if (!Enabled()) return false;
  used_.insert(key);
  std::string bytes;
  bytes.reserve(FileSize(textures));
  bytes.append(MAGIC, sizeof MAGIC);
  Put(bytes, FORMAT);
  Put(bytes, key);
  Put(bytes, uint32_t(textures.size()));
  for (const Texture& t : textures) {
    if (t.pixels.size() * sizeof(uint32_t) != PixelBytes(t)) return false;
    Put(bytes, uint32_t(t.width));
    Put(bytes, uint32_t(t.height));
    bytes.append(reinterpret_cast<const char*>(t.pixels.data()), PixelBytes(t));
  }
  Put(bytes, Checksum(bytes));
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  std::string why;
  return SafeFile::WriteAtomically(PathOf(key), bytes, why);
}

int ShapeArtCache::PruneUnused() const {
  if (!Enabled()) return 0;
  std::set<std::filesystem::path> kept;
  for (const uint64_t key : used_) kept.insert(PathOf(key));
  int removed = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    // Only our own files: the directory may be shared with other caches.
    if (entry.path().extension() != ".art" || kept.count(entry.path()) != 0) continue;
    std::error_code ignored;
    removed += std::filesystem::remove(entry.path(), ignored) ? 1 : 0;
  }
  return removed;
}

std::filesystem::path ShapeArtCache::PathOf(uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.art", static_cast<unsigned long long>(key));
  return directory_ / name;
}

}  // namespace engine
