#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

/// The gains of the two speakers for a place between them, -1 left to 1 right: constant power
/// across the field, scaled so that a centred sound keeps its level on both sides.
struct PanLaw {
  float left = 1.0f;
  float right = 1.0f;

  static PanLaw At(float pan) {
    if (pan == 0.0f) return {};  // exactly, so a centred sound is the same on both sides
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    return {std::numbers::sqrt2_v<float> * std::cos(angle), std::numbers::sqrt2_v<float> * std::sin(angle)};
  }
};

}  // namespace engine
