/*
 * Places the picture on the screen: FitPicture works in fractions, PixelRect scales them to
 * pixels, and ScreenToCanvas inverts that rectangle.
 */
#include "platform/render/Viewport.hpp"

#include "platform/render/DrawList.hpp"

namespace engine {

Rect Viewport::FitPicture(float screenWidth, float screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return {0, 0, 1, 1};
  // Below 1 the screen is narrower than the picture: 1080 x 2400 gives 0.45 / 0.5625 = 0.8, so
  // bars of 0.1 at top and bottom.
  const float a = (screenWidth / screenHeight) / kPictureAspect;
  if (a < 1) return {0, (1 - a) / 2, 1, a};
  return {(1 - 1 / a) / 2, 0, 1 / a, 1};
}

Rect Viewport::PixelRect(float screenWidth, float screenHeight) {
  const Rect v = FitPicture(screenWidth, screenHeight);
  // Bars are symmetric, so flipping the origin to the top leaves the offsets as they are.
  return {v.x * screenWidth, v.y * screenHeight, v.width * screenWidth, v.height * screenHeight};
}

Vector2 Viewport::ScreenToCanvas(Vector2 pixel, float screenWidth, float screenHeight) {
  const Rect r = PixelRect(screenWidth, screenHeight);
  if (r.width <= 0 || r.height <= 0) return {};
  return {(pixel.x - r.x) * DrawList::kCanvasWidth / r.width, (pixel.y - r.y) * DrawList::kCanvasHeight / r.height};
}

}  // namespace engine
