#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

/// Text drawn with the Nanum fonts into white pictures, kept while they are drawn.
class SdlTextCache {
 public:
  struct FontFiles {
    std::string regular;
    std::string bold;  ///< empty: the regular face is emboldened
  };
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  /// The Nanum font files in `folders`, then in the usual font folders; an empty `regular` when none.
  static FontFiles FindFonts(const std::vector<std::string>& folders);
  /// What to tell a player whose machine lacks the fonts.
  static std::string MissingFontMessage();

  SdlTextCache(SDL_Renderer* renderer, FontFiles fonts);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  /// `text` in white at `pixelSize`, wrapped at `wrapWidth` pixels (0: at line breaks only), lines
  /// aligned 0 left, 1 centre, 2 right; an empty picture for empty text or without a font.
  /// With `outline` > 0: the glyphs grown by that many pixels all round, for the band behind them.
  Picture Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align, int outline = 0);
  /// The coverage (0..255) of every pixel of Get's picture without outline, row by row.
  std::vector<uint8_t> Coverage(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align,
                                int& width, int& height);
  /// Frees the pictures that have not been drawn for a while; called once a frame.
  void EndFrame();
  size_t Size() const { return pictures_.size(); }

 private:
  struct Entry {
    Picture picture;
    uint64_t lastUsed = 0;
  };

  TTF_Font* Font(int pixelSize, bool bold, int outline);
  SDL_Surface* RenderSurface(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align, int outline);
  Picture Render(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align, int outline);

  SDL_Renderer* renderer_;
  FontFiles files_;
  bool ttfReady_ = false;
  bool reportedMissing_ = false;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> pictures_;
  uint64_t frame_ = 0;
};

}  // namespace engine
