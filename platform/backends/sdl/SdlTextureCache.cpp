/*
 * Keeps an SDL copy of each engine texture in use. Get finds the copy by id, checks that it still
 * belongs to the same texture and version, and otherwise has Upload convert and send the pixels.
 * Entries hold weak pointers, so the cache never keeps an engine texture alive; DropUnused frees
 * the copies whose texture is gone. Returned pointers belong to the cache.
 */
#include "platform/backends/sdl/SdlTextureCache.hpp"

#include <string>
#include <vector>

#include "platform/Log.hpp"

namespace engine {

namespace {
// Textures in the renderer's own format blit without a conversion on every draw.
uint32_t PreferredFormat(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    for (uint32_t i = 0; i < info.num_texture_formats; ++i) {
      const uint32_t f = info.texture_formats[i];
      // Takes the first format with 32 bits and alpha, because Upload counts on four bytes per
      // pixel.
      if (SDL_BITSPERPIXEL(f) == 32 && SDL_ISPIXELFORMAT_ALPHA(f)) return f;
    }
  }
  return SDL_PIXELFORMAT_ABGR8888;
}
}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer), format_(PreferredFormat(renderer)) {}

// The renderer must still be alive here, as its textures are destroyed through it.
SdlTextureCache::~SdlTextureCache() {
  for (auto& [id, entry] : entries_) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* SdlTextureCache::Get(const std::shared_ptr<const Texture>& texture) {
  if (!texture || texture->width <= 0 || texture->height <= 0) return nullptr;
  Entry& entry = entries_[texture->id];
  // Textures made outside the render system share id 0; the owner check tells them apart.
  const bool same = entry.source.lock() == texture;
  // A new entry has no owner, so it never matches and goes on to Upload. A known failure returns
  // null until the version or the owner changes.
  if (same && entry.version == texture->version && (entry.texture != nullptr || entry.failed)) return entry.failed ? nullptr : entry.texture;
  entry.source = texture;
  entry.version = texture->version;
  // A failure is logged once per version, not once per frame.
  entry.failed = !Upload(*texture, entry);
  return entry.failed ? nullptr : entry.texture;
}

bool SdlTextureCache::Upload(const Texture& texture, Entry& entry) {
  // One element per pixel is expected. The cast comes before the multiplication, so it is done in
  // size_t and can't overflow int.
  if (texture.pixels.size() < static_cast<size_t>(texture.width) * texture.height) {
    Log::Error("Texture '" + texture.name + "' has fewer pixels than its size");
    return false;
  }
  int width = 0, height = 0;
  if (entry.texture != nullptr) SDL_QueryTexture(entry.texture, nullptr, nullptr, &width, &height);
  // A new version of the same size reuses the SDL texture and only replaces its pixels.
  if (entry.texture == nullptr || width != texture.width || height != texture.height) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, texture.width, texture.height);
    if (entry.texture == nullptr) {
      Log::Error("Cannot make texture '" + texture.name + "': " + SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  }
  std::vector<uint32_t> converted(texture.pixels.size());
  // Bytes per row: a width of 100 gives 400. It serves both buffers, since source and target have
  // four bytes per pixel.
  const int pitch = texture.width * 4;
  SDL_ConvertPixels(texture.width, texture.height, SDL_PIXELFORMAT_ABGR8888, texture.pixels.data(), pitch, format_,
                    converted.data(), pitch);
  SDL_UpdateTexture(entry.texture, nullptr, converted.data(), pitch);
  return true;
}

void SdlTextureCache::DropUnused() {
  // Must run while the renderer exists. The SDL texture is destroyed before its entry goes, as the
  // entry holds the only stored pointer to it.
  std::erase_if(entries_, [](auto& item) {
    if (!item.second.source.expired()) return false;
    SDL_DestroyTexture(item.second.texture);
    return true;
  });
}

}  // namespace engine
