#pragma once
#include <cstdint>

namespace engine {

/// The engine clock. Every frame advances the unscaled clock by exactly `fixedDeltaTime`, in both
/// backends, so a run with the same seed and input is the same run.
struct Time {
  static constexpr float fixedDeltaTime = 1.0f / 60.0f;

  float timeScale = 1.0f;
  float deltaTime = 0.0f;          ///< scaled time of the current frame
  float unscaledDeltaTime = 0.0f;  ///< real time of the current frame
  double time = 0.0;               ///< scaled time since start
  double unscaledTime = 0.0;       ///< real time since start
  int64_t frameCount = 0;
};

}  // namespace engine
