#include "platform/Random.hpp"

#include <algorithm>
#include <cstdint>

namespace engine {

void Random::InitState(uint32_t seed) { generator_.seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  if (!scriptedInts_.empty()) {
    const int v = scriptedInts_.front();
    scriptedInts_.pop_front();
    return std::clamp(v, min, max - 1);
  }
  // Our own mapping, not a standard distribution: those differ between standard libraries (and
  // their versions), and a seed must draw the same numbers on each. Draws below 2^32 mod span
  // are redrawn, so every value of the range is equally likely.
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  const uint32_t redrawBelow = (0u - span) % span;
  uint32_t bits = 0;
  do {
    bits = static_cast<uint32_t>(generator_());
  } while (bits < redrawBelow);
  return static_cast<int>(static_cast<int64_t>(min) + bits % span);
}

float Random::Range(float min, float max) {
  if (!scriptedFloats_.empty()) {
    const float v = scriptedFloats_.front();
    scriptedFloats_.pop_front();
    // Clamp needs ordered bounds, and min may exceed max here because the script is read before
    // the range check.
    return std::clamp(v, std::min(min, max), std::max(min, max));
  }
  if (max <= min) return min;
  // 24 bits of a float's mantissa, scaled so both ends are reachable.
  const uint32_t bits = generator_() >> 8;
  const float unit = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * unit;
}

float Random::Value() { return Range(0.f, 1.f); }

}  // namespace engine
