#pragma once
#include <cstddef>

#include "platform/Math.hpp"

namespace engine {

/// How well a text stands out from what is behind it, by the usual relative-luminance measure.
struct Contrast {
  /// Below this size (canvas units) a text needs the stricter of the two thresholds.
  static constexpr float kLargeTextSize = 24;
  static constexpr float kNormalThreshold = 4.5f;
  static constexpr float kLargeThreshold = 3.0f;

  /// Light of an sRGB colour from 0 (black) to 1 (white); alpha is ignored.
  static float RelativeLuminance(Color color);
  /// From 1 (the same light) to 21 (black on white); the order of the two colours does not matter.
  static float Ratio(Color a, Color b);
  /// The ratio a text of `fontSize` canvas units needs.
  static float Threshold(float fontSize);
  /// A band to draw around text of `color`: near black under light text, near white under dark.
  static Color OutlineFor(Color color);
};

/// How one text command of a draw list stands out from the pixels behind its glyphs.
struct TextContrast {
  size_t command = 0;  ///< index in the list
  float ratio = 21;    ///< a low percentile over the glyphs' pixels, so a stray pixel does not decide
  int pixels = 0;      ///< glyph pixels measured (inside the picture and the clip)
};

}  // namespace engine
