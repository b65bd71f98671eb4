#pragma once
#include <cstddef>
#include <vector>

#include "platform/animation/AnimationLibrary.hpp"

namespace engine {

class Animator;

/// Advances every animator and raises their clip events, once a frame after the tweens; holds
/// the loaded clips and controllers.
class AnimationSystem {
 public:
  /// Clips, controllers and clip sets by name, loaded by the app before the scenes are built.
  AnimationLibrary library;

  /// Advances the active, enabled animators in the order they awoke; `deltaTime` is the scaled
  /// frame time (animators in unscaled mode take the engine's real frame time instead).
  void Update(float deltaTime);

  /// Called by an animator when it awakes and when it is destroyed.
  void Register(Animator& animator);
  void Unregister(Animator& animator);
  /// Animators registered and not yet destroyed.
  size_t AnimatorCount() const;

 private:
  std::vector<Animator*> animators_;  ///< a destroyed animator leaves a null until the next update
};

}  // namespace engine
