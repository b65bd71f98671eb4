#pragma once

namespace engine {

/// Runs every tween, on game or real time.
class TweenManager {
 public:
  void Update(float deltaTime, float unscaledDeltaTime);
};

}  // namespace engine
