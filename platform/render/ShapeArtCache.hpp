#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

#include "platform/render/Texture.hpp"

namespace engine {

/// Painted art kept on disk, one file per document, keyed by a hash of the document's text and of
/// the painter's version, so that a start after the first skips painting documents that did not
/// change. An entry that is missing, truncated or damaged is a miss, never a picture.
class ShapeArtCache {
 public:
  /// An empty directory disables the cache.
  explicit ShapeArtCache(std::filesystem::path directory);

  /// The key of a document: a 64-bit hash of its text and of ShapeArt::PAINT_VERSION.
  static uint64_t Key(std::string_view documentText);
  /// Fills the pixels of `textures` (named and sized as the document makes them) from the entry
  /// under `key`; false, with `textures` untouched, when there is no sound entry of those sizes.
  bool Find(uint64_t key, std::vector<Texture>& textures);
  /// Stores the pixels of `textures` under `key`, written whole or not at all.
  bool Store(uint64_t key, const std::vector<Texture>& textures);
  /// Deletes the entries of every key neither found nor stored by this cache; returns how many went.
  int PruneUnused() const;
  bool Enabled() const { return !directory_.empty(); }

 private:
  std::filesystem::path PathOf(uint64_t key) const;
  std::filesystem::path directory_;
  std::set<uint64_t> used_;
};

}  // namespace engine
