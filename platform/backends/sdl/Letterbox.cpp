#include "platform/backends/sdl/Letterbox.hpp"

#include <cmath>

namespace engine {

// The cameras fit the picture with this same formula (platform/render/Viewport.hpp); the backend
// keeps its own copy until both share one.
Rect Letterbox::FitPicture(float screenWidth, float screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return {};
  const float a = (screenWidth / screenHeight) / 0.5625f;
  if (a < 1) return {0, (1 - a) / 2, 1, a};
  return {(1 - 1 / a) / 2, 0, 1 / a, 1};
}

Rect Letterbox::PictureInPixels(int screenWidth, int screenHeight) {
  const Rect fit = FitPicture(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  // Rounding the edges, not the size, keeps the two bars within a pixel of each other.
  const float left = std::round(fit.x * screenWidth);
  const float right = std::round((fit.x + fit.width) * screenWidth);
  const float top = std::round((1 - fit.y - fit.height) * screenHeight);
  const float bottom = std::round((1 - fit.y) * screenHeight);
  return {left, top, right - left, bottom - top};
}

}  // namespace engine
