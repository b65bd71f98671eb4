/*
 * Turns text into white SDL textures and keeps each one under a key made of everything that shapes
 * it. A request goes from Get to the stored picture, or through Render, RenderSurface and Font to
 * a new one. Coverage takes the same path as far as the surface, then returns alpha bytes without
 * storing anything. Opened fonts stay until destruction, while pictures are freed by EndFrame,
 * whose frame count also dates each use.
 */
#include "platform/backends/sdl/SdlTextCache.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/Log.hpp"

namespace engine {

namespace {
// Frames a picture may go undrawn before it is freed; changing numbers leave one a frame behind.
constexpr uint64_t kKeepFrames = 120;
constexpr uint64_t kSweepEvery = 60;
// Larger requests are drawn at this size, so the picture can come back smaller than the caller
// asked.
constexpr int kMaxPixelSize = 512;

const std::pair<const char*, const char*> kFaces[] = {
    {"NanumGothic.ttf", "NanumGothicBold.ttf"},
    {"NanumSquareRoundR.ttf", "NanumSquareRoundB.ttf"},
    {"NanumBarunGothic.ttf", "NanumBarunGothicBold.ttf"},
};

std::vector<std::string> UsualFontFolders() {
  std::vector<std::string> folders{"/usr/share/fonts/truetype/nanum", "/usr/share/fonts/nanum",
                                   "/usr/share/fonts/TTF", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) {
    folders.push_back(std::string(home) + "/.local/share/fonts");
    folders.push_back(std::string(home) + "/.fonts");
  }
  return folders;
}

// The error_code overload reports failure instead of throwing, so a missing or unreadable folder
// just counts as no file.
bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Size 24, bold, wrap 300, align 1, outline 2 and text "Hi" give "24b300a1o2|Hi". The letters keep
// neighbouring numbers apart, and the text comes last so that nothing in it can be mistaken for a
// setting.
std::string Key(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align, int outline) {
  return std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "a" +
         std::to_string(align) + "o" + std::to_string(outline) + "|" + text;
}
}  // namespace

// Folder order outranks face order: any regular face in an earlier folder wins over the first face
// in a later one. A bold file without its regular partner is passed over.
SdlTextCache::FontFiles SdlTextCache::FindFonts(const std::vector<std::string>& folders) {
  std::vector<std::string> all = folders;
  for (auto& folder : UsualFontFolders()) all.push_back(folder);
  for (const auto& folder : all) {
    for (const auto& [regular, bold] : kFaces) {
      const std::filesystem::path base(folder);
      if (!IsFile(base / regular)) continue;
      return {(base / regular).string(), IsFile(base / bold) ? (base / bold).string() : std::string()};
    }
  }
  return {};
}

std::string SdlTextCache::MissingFontMessage() {
  return "No Nanum font found (looked for NanumGothic.ttf in /usr/share/fonts/truetype/nanum and the "
         "user's font folders); install the Debian package fonts-nanum";
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, FontFiles fonts) : renderer_(renderer), files_(std::move(fonts)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
}

// The renderer must still exist here, because SDL frees a renderer's textures along with it. Fonts
// are closed before TTF_Quit, which ends the library they belong to.
SdlTextCache::~SdlTextCache() {
  for (auto& [key, entry] : pictures_) SDL_DestroyTexture(entry.picture.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

SdlTextCache::Picture SdlTextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align,
                                        int outline) {
  if (text.empty() || pixelSize <= 0) return {};
  // Both limits apply before the key is built, so sizes 600 and 512 share one entry.
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  outline = std::clamp(outline, 0, pixelSize);
  const std::string key = Key(text, pixelSize, bold, wrapWidth, align, outline);
  auto found = pictures_.find(key);
  if (found == pictures_.end()) {
    // A failed render is stored too, as an empty picture, so it is not tried again while the text
    // keeps being asked for.
    found = pictures_.emplace(key, Entry{Render(text, pixelSize, bold, wrapWidth, align, outline), 0}).first;
  }
  found->second.lastUsed = frame_;
  return found->second.picture;
}

void SdlTextCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepEvery != 0) return;
  std::erase_if(pictures_, [&](auto& item) {
    // At frame 180 a picture last used at frame 60 stays (60 + 120 >= 180) and one from frame 59
    // goes. Adding to lastUsed avoids the unsigned wrap that subtracting from a small frame_ would
    // cause.
    if (item.second.lastUsed + kKeepFrames >= frame_) return false;
    SDL_DestroyTexture(item.second.picture.texture);
    return true;
  });
}

TTF_Font* SdlTextCache::Font(int pixelSize, bool bold, int outline) {
  if (!ttfReady_) return nullptr;
  if (files_.regular.empty()) {
    if (!reportedMissing_) Log::Error(MissingFontMessage());
    reportedMissing_ = true;
    return nullptr;
  }
  // Style and outline are set on the font itself, so each combination needs its own opened font.
  auto found = fonts_.find({pixelSize, bold, outline});
  if (found != fonts_.end()) return found->second;
  const bool ownBold = bold && !files_.bold.empty();
  TTF_Font* font = TTF_OpenFont((ownBold ? files_.bold : files_.regular).c_str(), pixelSize);
  if (font == nullptr) {
    Log::Error(std::string("Cannot open font ") + files_.regular + ": " + TTF_GetError());
  } else if (bold && !ownBold) {
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  if (font != nullptr && outline > 0) TTF_SetFontOutline(font, outline);
  // A font that failed stays null in the map, so the error is not repeated every frame.
  fonts_[{pixelSize, bold, outline}] = font;
  return font;
}

SDL_Surface* SdlTextCache::RenderSurface(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align,
                                         int outline) {
  TTF_Font* font = Font(pixelSize, bold, outline);
  if (font == nullptr) return nullptr;
  // Alignment is also font state but not part of the font's key, so it is set again before every
  // drawing.
  TTF_SetFontWrappedAlign(font, std::clamp(align, 0, 2));
  // The grown glyphs wrap where the plain ones do.
  const int wrap = wrapWidth > 0 ? wrapWidth + 2 * outline : 0;
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<uint32_t>(wrap));
  if (surface == nullptr) Log::Warning("Cannot draw the text '" + text + "': " + TTF_GetError());
  return surface;
}

SdlTextCache::Picture SdlTextCache::Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                           int align, int outline) {
  SDL_Surface* surface = RenderSurface(text, pixelSize, bold, wrapWidth, align, outline);
  if (surface == nullptr) return {};
  // The size is read before the surface is freed. It is filled in even when the texture could not
  // be made, so test the texture, not the size.
  Picture picture{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (picture.texture != nullptr) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
  return picture;
}

std::vector<uint8_t> SdlTextCache::Coverage(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                            int align, int& width, int& height) {
  // Set first, so that every early return reports a size of zero with the empty result.
  width = height = 0;
  if (text.empty() || pixelSize <= 0) return {};
  SDL_Surface* drawn = RenderSurface(text, std::min(pixelSize, kMaxPixelSize), bold, wrapWidth, align, 0);
  if (drawn == nullptr) return {};
  // A known 32-bit format puts alpha in the top byte of each pixel, which the shift by 24 below
  // relies on.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(drawn);
  if (surface == nullptr) return {};
  width = surface->w;
  height = surface->h;
  std::vector<uint8_t> alpha(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Rows are found by pitch in bytes, since a surface row may be padded beyond its width; the
    // result is packed without padding.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) alpha[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(row[x] >> 24);
  }
  SDL_FreeSurface(surface);
  return alpha;
}

}  // namespace engine
