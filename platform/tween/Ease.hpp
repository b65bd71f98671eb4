#pragma once

namespace engine {

/// Easing curves: how a tween's progress follows its time.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InOutQuint,
  OutCirc,
  InOutSine,
  InOutExpo,
  InOutBack,
  InOutBounce,
  OutBounce,
  /// A hard step at the half: 0, then 1. A looping yoyo tween with it blinks on and off.
  Flash,
};

/// The easing of a tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Progress of the curve at time `t` in [0, 1] (clamped); exactly 0 at 0 and 1 at 1, Back overshoots between.
float EaseEvaluate(Ease ease, float t);

}  // namespace engine
