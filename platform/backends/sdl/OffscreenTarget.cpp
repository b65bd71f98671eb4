/*
 * Draws a DrawList into a surface in memory and reads the result back as pixels, contrast figures
 * or a PNG file. The constructor builds surface, renderer and painter in that order, each on top
 * of the one before, and stops at the first failure. The painter therefore exists only when all
 * three do, and the other methods test for it through Ready before touching the surface.
 */
#include "platform/backends/sdl/OffscreenTarget.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/Log.hpp"
#include "platform/backends/sdl/PngFile.hpp"
#include "platform/backends/sdl/SdlPainter.hpp"
#include "platform/render/Contrast.hpp"
#include "platform/storage/SafeFile.hpp"

namespace engine {

struct OffscreenTarget::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::optional<SdlPainter> painter;

  // Torn down in reverse order of creation: the painter works through the renderer, and the
  // renderer draws into the surface.
  ~Impl() {
    painter.reset();
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
  }
};

OffscreenTarget::OffscreenTarget(int width, int height, const std::vector<std::string>& fontFolders)
    : impl_(std::make_unique<Impl>()) {
  if (width <= 0 || height <= 0) {
    Log::Error("An offscreen picture needs a positive size, not " + std::to_string(width) + " x " +
               std::to_string(height));
    return;
  }
  // The software renderer's own format, so that drawing never converts the target.
  impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (impl_->surface != nullptr) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
  if (impl_->renderer == nullptr) {
    Log::Error(std::string("Cannot start SDL's software renderer for offscreen drawing: ") + SDL_GetError());
    return;
  }
  // Comes last, since a filled painter is what Ready reports.
  impl_->painter.emplace(impl_->renderer, SdlTextCache::FindFonts(fontFolders));
}

OffscreenTarget::~OffscreenTarget() = default;

bool OffscreenTarget::Ready() const { return impl_->painter.has_value(); }

void OffscreenTarget::Draw(const DrawList& list) {
  if (!Ready()) return;
  impl_->painter->Paint(list, impl_->surface->w, impl_->surface->h);
  // Draw calls may be batched; the surface must hold the frame before anyone reads it.
  SDL_RenderFlush(impl_->renderer);
}

namespace {

constexpr float kFadingOpacity = 0.9f;
// Half of full coverage (255): fainter pixels at a glyph's soft edges don't count as text.
constexpr uint8_t kGlyphCoverage = 128;
// The share of a text's pixels allowed to stand out less than the reported ratio.
constexpr float kPercentile = 0.1f;

Color Behind(uint32_t abgr) {
  // Takes PixelAt's order, with red in the lowest byte; alpha is ignored.
  return Color::FromBytes(abgr & 0xFF, (abgr >> 8) & 0xFF, (abgr >> 16) & 0xFF);
}

// The text's colour laid over the pixel, as it shows.
Color Over(Color text, Color behind) {
  return {math::Lerp(behind.r, text.r, text.a), math::Lerp(behind.g, text.g, text.a),
          math::Lerp(behind.b, text.b, text.a), 1};
}

}  // namespace

std::vector<TextContrast> OffscreenTarget::MeasureTexts(const DrawList& list) {
  std::vector<TextContrast> out;
  if (!Ready()) return out;
  const SDL_Surface* s = impl_->surface;
  // Handed to Paint, which supplies the glyphs of a text with its index in `list.commands`. The
  // pixels read here must still be the background, without the text's own glyphs.
  auto probe = [&](size_t index, const SdlPainter::TextGlyphs& glyphs) {
    const Color color = list.commands[index].color;
    if (color.a < kFadingOpacity) return;
    std::vector<float> ratios;
    for (int gy = 0; gy < glyphs.height; ++gy) {
      for (int gx = 0; gx < glyphs.width; ++gx) {
        if (glyphs.coverage[static_cast<size_t>(gy) * glyphs.width + gx] < kGlyphCoverage) continue;
        const int x = glyphs.x + gx, y = glyphs.y + gy;
        const SDL_Rect& c = glyphs.clip;
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
        // A clip of zero width means no clipping, so the test is skipped then.
        if (c.w > 0 && (x < c.x || y < c.y || x >= c.x + c.w || y >= c.y + c.h)) continue;
        const Color behind = Behind(PixelAt(x, y));
        ratios.push_back(Contrast::Ratio(Over(color, behind), behind));
      }
    }
    // A text wholly outside the target or its clip gets no entry, so the result can be shorter
    // than the list of texts.
    if (ratios.empty()) return;
    // A low percentile rather than the minimum keeps a few stray pixels from deciding the figure.
    // With 25 ratios the index is 0.1 * 24 = 2.4, cut to 2, the third lowest; a single ratio gives
    // index 0.
    const size_t at = static_cast<size_t>(kPercentile * static_cast<float>(ratios.size() - 1));
    // Only the element at `at` has to be in its sorted place, so a full sort isn't needed.
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(at), ratios.end());
    out.push_back({index, ratios[at], static_cast<int>(ratios.size())});
  };
  impl_->painter->Paint(list, s->w, s->h, probe);
  SDL_RenderFlush(impl_->renderer);
  return out;
}

uint32_t OffscreenTarget::PixelAt(int x, int y) const {
  const SDL_Surface* s = impl_->surface;
  // Ready must be tested first, because the surface may be null when construction failed.
  if (!Ready() || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  // The pitch counts bytes, not pixels, so the row is found through a byte pointer before reading
  // 32-bit values.
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
  const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(argb, s->format, &r, &g, &b, &a);
  // Opaque red, stored as 0xFFFF0000, comes back as 0xFF0000FF.
  return r | (g << 8) | (b << 16) | (static_cast<uint32_t>(a) << 24);
}

bool OffscreenTarget::SavePng(const std::string& path) const {
  return Ready() && PngFile::Write(impl_->surface, path);
}

bool OffscreenTarget::Save(const DrawList& list, int width, int height, const std::string& path,
                           const std::vector<std::string>& fontFolders) {
  OffscreenTarget target(width, height, fontFolders);
  if (!target.Ready()) return false;
  target.Draw(list);
  return target.SavePng(path);
}

}  // namespace engine
