#pragma once
#include "platform/Math.hpp"

namespace engine {

/// Where the 9:16 picture sits on a screen of another shape: centred, black bars on the long sides.
class Letterbox {
 public:
  /// Normalized viewport of the picture, origin bottom left; empty for an empty screen.
  static Rect FitPicture(float screenWidth, float screenHeight);
  /// The picture in screen pixels, origin top left, edges on whole pixels.
  static Rect PictureInPixels(int screenWidth, int screenHeight);
};

}  // namespace engine
