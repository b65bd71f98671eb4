#pragma once
#include <functional>
#include <memory>

namespace engine {

/// Runs every tween, on game or real time. (Being built: see the tween module.)
class TweenManager {
 public:
  void Update(float deltaTime, float unscaledDeltaTime);
};

}  // namespace engine
