/*
 * Turns two sRGB colours into a contrast ratio: channels are linearised and weighted into one
 * luminance per colour, and the lighter luminance is divided by the darker.
 */
#include "platform/render/Contrast.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Linear(float channel) {
  const float c = math::Clamp01(channel);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

float Contrast::RelativeLuminance(Color color) {
  return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

float Contrast::Ratio(Color a, Color b) {
  const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  // The 0.05 keeps the divisor above zero: white against black gives 1.05 / 0.05 = 21, and equal
  // colours give 1.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

float Contrast::Threshold(float fontSize) { return fontSize >= kLargeTextSize ? kLargeThreshold : kNormalThreshold; }

Color Contrast::OutlineFor(Color color) {
  // At this light black and white stand out equally.
  constexpr float kMiddle = 0.179f;
  const Color dark = Color::FromBytes(0x14, 0x0c, 0x08), light = Color::FromBytes(0xff, 0xf4, 0xd6);
  return RelativeLuminance(color) > kMiddle ? dark : light;
}

}  // namespace engine
