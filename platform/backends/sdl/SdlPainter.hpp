#pragma once
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/backends/sdl/SdlTextCache.hpp"
#include "platform/backends/sdl/SdlTextureCache.hpp"
#include "platform/render/DrawList.hpp"

namespace engine {

/// Draws draw lists on one SDL renderer: the picture letterboxed into the renderer's output.
class SdlPainter {
 public:
  SdlPainter(SDL_Renderer* renderer, SdlTextCache::FontFiles fonts);

  /// Where a text's glyphs land: `coverage` (0..255, row by row) of a `width` x `height` block at
  /// output pixel (x, y), cut to `clip`.
  struct TextGlyphs {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> coverage;
    SDL_Rect clip{};
  };
  /// Called with each text command's index and glyphs just before the glyphs are drawn, when the
  /// output holds everything behind them (its outline included).
  using TextProbe = std::function<void(size_t command, const TextGlyphs& glyphs)>;

  /// Clears the output to black and draws `list` in the 9:16 picture; does not present.
  void Paint(const DrawList& list, int outputWidth, int outputHeight, const TextProbe& probe = {});

 private:
  void Clear(Color clearColor);
  void ApplyClip(const DrawCommand& command);
  void DrawQuad(const DrawCommand& command);
  void DrawSolidQuad(const DrawCommand& command);
  void DrawTexturedQuad(const DrawCommand& command, SDL_Texture* texture);
  void DrawTriangles(const std::vector<DrawVertex>& vertices, const std::shared_ptr<const Texture>& texture);
  void DrawText(const DrawCommand& command, size_t index, const TextProbe& probe);
  void DrawTextOutline(const DrawCommand& command, int pixelSize, int wrapWidth, int outline, const SDL_FRect& glyphs);
  SDL_FRect ToPixels(const Rect& canvas) const;
  SDL_FPoint ToPixels(Vector2 canvas) const;
  std::vector<DrawVertex> QuadVertices(const DrawCommand& command) const;

  SDL_Renderer* renderer_;
  SdlTextureCache textures_;
  SdlTextCache texts_;
  Rect picture_;  ///< the picture in output pixels
  float scaleX_ = 1;
  float scaleY_ = 1;
  std::vector<SDL_Vertex> scratch_;
};

}  // namespace engine
