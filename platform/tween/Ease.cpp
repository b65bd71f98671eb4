/*
 * Maps time in [0, 1] to progress along an easing curve, holding no state. EaseEvaluate settles
 * the two ends itself and hands the times between to small helpers. The power curves share helpers
 * that take the exponent.
 */
#include "platform/tween/Ease.hpp"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

float Power(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1 - Power(1 - t, n); }
// Both halves meet at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
// 0.25 / 2 = 0.875.
float InOutPower(float t, int n) {
  return t < 0.5f ? Power(2, n - 1) * Power(t, n) : 1 - Power(-2 * t + 2, n) / 2;
}

// Four parabolas of equal steepness that touch 1 where they join: at t = 2 / d1 the second gives
// 0.25 + 0.75.
float OutBounce(float t) {
  constexpr float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

// Dips below 0 early and rises above 1 late, so callers must accept values outside [0, 1].
float InOutBack(float t) {
  constexpr float c2 = 1.70158f * 1.525f;
  const float u = 2 * t;
  if (t < 0.5f) return u * u * ((c2 + 1) * u - c2) / 2;
  const float v = u - 2;
  return (v * v * ((c2 + 1) * v + c2) + 2) / 2;
}

// The formula gives about 0.0005 at t = 0, not 0; EaseEvaluate's pinned ends hide that.
float InOutExpo(float t) {
  return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
}

}  // namespace

// The negated test also sends NaN to 0.
float EaseEvaluate(Ease ease, float t) {
  // Pinned ends: a finished tween lands exactly on its end value whatever the curve's rounding.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InOutExpo: return InOutExpo(t);
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::OutBounce: return OutBounce(t);
    case Ease::Flash: return t < 0.5f ? 0.f : 1.f;
  }
  return t;
}

}  // namespace engine
