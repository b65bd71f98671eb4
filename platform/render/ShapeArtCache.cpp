/*
 * Saves painted texels to disk and reads them back, checking an entry in full before the caller
 * sees a texel of it. Store writes a header, then each texture's size and run-coded texels, then a
 * checksum of everything before it; Find reads in that same order, so the two must change
 * together. Both record their key in used_, from which PruneUnused decides what stays, so pruning
 * belongs after the last lookup or store.
 */
#include "platform/render/ShapeArtCache.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/render/ShapeArt.hpp"
#include "platform/storage/Checksum.hpp"
#include "platform/storage/SafeFile.hpp"

namespace engine {

namespace {

constexpr char MAGIC[4] = {'S', 'K', 'A', 'T'};
// Find rejects an entry holding another number, so raise this whenever the byte layout changes.
constexpr uint32_t FORMAT = 2;
constexpr size_t HEADER = sizeof MAGIC + sizeof(uint32_t) + sizeof(uint64_t) + sizeof(uint32_t);
constexpr size_t TRAILER = sizeof(uint64_t);

template <typename T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies with memcpy because `at` need not be aligned for T. Nothing here checks bounds, so
// callers first make sure enough bytes remain.
template <typename T>
T Take(std::string_view bytes, size_t& at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  at += sizeof value;
  return value;
}

size_t TexelCount(const Texture& t) { return size_t(t.width) * size_t(t.height); }

/// Most of an atlas is clear padding, so clear texels go as counts: runs of (clear count, painted
/// count, the painted texels).
void PutTexels(std::string& out, const std::vector<uint32_t>& texels) {
  // Remembers where the word count goes; it is known only after the runs are written and is
  // patched in at the end. Six texels 0 0 0 A B 0 become (3, 2, A, B) and (1, 0), a count of 6.
  const size_t countAt = out.size();
  Put(out, uint32_t(0));
  size_t words = 0;
  for (size_t i = 0; i < texels.size();) {
    uint32_t clear = 0, painted = 0;
    while (i < texels.size() && texels[i] == 0) ++clear, ++i;
    const size_t first = i;
    while (i < texels.size() && texels[i] != 0) ++painted, ++i;
    Put(out, clear);
    Put(out, painted);
    out.append(reinterpret_cast<const char*>(texels.data() + first), painted * sizeof(uint32_t));
    words += 2 + painted;
  }
  const uint32_t count = uint32_t(words);
  std::memcpy(out.data() + countAt, &count, sizeof count);
}

/// Reads what PutTexels wrote into `texels` (already clear and of the right size); false on any
/// run that does not add up.
bool TakeTexels(std::string_view bytes, size_t& at, std::vector<uint32_t>& texels) {
  if (bytes.size() - at < sizeof(uint32_t)) return false;
  const size_t words = Take<uint32_t>(bytes, at);
  if ((bytes.size() - at) / sizeof(uint32_t) < words) return false;
  const size_t end = at + words * sizeof(uint32_t);
  size_t filled = 0;
  while (at < end) {
    if (end - at < 2 * sizeof(uint32_t)) return false;
    const uint32_t clear = Take<uint32_t>(bytes, at), painted = Take<uint32_t>(bytes, at);
    // `filled` never exceeds the texel count, so comparing against the room left cannot wrap
    // around as a sum could.
    if (clear > texels.size() - filled) return false;
    filled += clear;
    if (painted > texels.size() - filled || painted > (end - at) / sizeof(uint32_t)) return false;
    std::memcpy(texels.data() + filled, bytes.data() + at, painted * sizeof(uint32_t));
    filled += painted;
    at += painted * sizeof(uint32_t);
  }
  return filled == texels.size();
}

}  // namespace

ShapeArtCache::ShapeArtCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

uint64_t ShapeArtCache::Key(std::string_view documentText) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  const auto mix = [&hash](char c) { hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull; };
  // The bar ends the version number, so version 1 with a text starting in 2 is not hashed as
  // version 12.
  for (const char c : std::to_string(ShapeArt::PAINT_VERSION) + "|") mix(c);
  for (const char c : documentText) mix(c);
  return hash;
}

bool ShapeArtCache::Find(uint64_t key, std::vector<Texture>& textures) {
  if (!Enabled()) return false;
  // Marked before the read, so even a miss keeps its file from PruneUnused.
  used_.insert(key);
  std::string bytes, why;
  if (SafeFile::ReadAll(PathOf(key), bytes, why) != SafeFile::ReadResult::Ok) return false;
  if (bytes.size() < HEADER + TRAILER || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) return false;
  const std::string_view body(bytes.data(), bytes.size() - TRAILER);
  // The checksum lies just past the body, so it is read from `bytes` at that offset.
  size_t at = body.size();
  if (Take<uint64_t>(bytes, at) != Checksum(body)) return false;
  at = sizeof MAGIC;
  // Each Take moves `at`, so these tests must keep the order in which Store wrote the fields.
  if (Take<uint32_t>(body, at) != FORMAT || Take<uint64_t>(body, at) != key ||
      Take<uint32_t>(body, at) != textures.size()) {
    return false;
  }
  // The sizes come from the document; an entry of other sizes is stale or damaged.
  std::vector<std::vector<uint32_t>> texels;
  for (const Texture& t : textures) {
    if (body.size() - at < 2 * sizeof(uint32_t) || Take<uint32_t>(body, at) != uint32_t(t.width) ||
        Take<uint32_t>(body, at) != uint32_t(t.height)) {
      return false;
    }
    texels.emplace_back(TexelCount(t), 0);
    if (!TakeTexels(body, at, texels.back())) return false;
  }
  if (at != body.size()) return false;
  // Pixels move over only once every texture has decoded, which leaves `textures` untouched on any
  // failure above.
  for (size_t i = 0; i < textures.size(); ++i) textures[i].pixels = std::move(texels[i]);
  return true;
}

bool ShapeArtCache::Store(uint64_t key, const std::vector<Texture>& textures) {
  if (!Enabled()) return false;
  used_.insert(key);
  std::string bytes;
  bytes.append(MAGIC, sizeof MAGIC);
  Put(bytes, FORMAT);
  Put(bytes, key);
  Put(bytes, uint32_t(textures.size()));
  for (const Texture& t : textures) {
    if (t.pixels.size() != TexelCount(t)) return false;
    Put(bytes, uint32_t(t.width));
    Put(bytes, uint32_t(t.height));
    PutTexels(bytes, t.pixels);
  }
  // The checksum is computed before Put appends it, so it covers exactly the body that Find
  // checks.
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
  // If the folder cannot be opened, `error` is set and the loop has no entries, so the result is
  // 0.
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
