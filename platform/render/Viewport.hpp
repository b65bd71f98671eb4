#pragma once
#include "platform/Math.hpp"

namespace engine {

/// Fits the 9:16 picture into a screen of any shape, leaving black bars where the shapes differ.
class Viewport {
 public:
  static constexpr float kPictureAspect = 9.0f / 16.0f;

  /// The picture's part of the screen as fractions, (0, 0) at the bottom left; full screen when degenerate.
  static Rect FitPicture(float screenWidth, float screenHeight);
  /// The picture's part of the screen in pixels, (0, 0) at the top left, as a backend draws it.
  static Rect PixelRect(float screenWidth, float screenHeight);
  /// A screen pixel (top-left origin) in canvas units; outside 540 x 960 when the pixel is on a bar.
  static Vector2 ScreenToCanvas(Vector2 pixel, float screenWidth, float screenHeight);
};

}  // namespace engine
