#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Texture.hpp"

namespace engine {

/// The renderer's copies of the engine's textures, by id, uploaded again when a version changes.
class SdlTextureCache {
 public:
  explicit SdlTextureCache(SDL_Renderer* renderer);
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  /// The renderer's copy of `texture`, current with its version; null when it cannot be made.
  SDL_Texture* Get(const std::shared_ptr<const Texture>& texture);
  /// Frees the copies of textures that nobody holds any more.
  void DropUnused();
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Texture> source;
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
    bool failed = false;
  };

  bool Upload(const Texture& texture, Entry& entry);

  SDL_Renderer* renderer_;
  uint32_t format_;
  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine
