#pragma once

namespace engine {

/// Advances every animator and raises their clip events.
class AnimationSystem {
 public:
  void Update(float deltaTime);
};

}  // namespace engine
