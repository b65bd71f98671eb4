/*
 * Steps the registered animators by index and drops the entries of destroyed ones afterwards.
 * Event handlers may register or unregister animators during Update(), so the list can grow, but
 * it does not shrink until the loop ends.
 */
#include "platform/animation/AnimationSystem.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/animation/Animator.hpp"

namespace engine {

void AnimationSystem::Update(float deltaTime) {
  // Animators that awake during this loop (from an event handler) start next frame.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* animator = animators_[i];
    if (animator == nullptr || !animator->IsActiveAndEnabled()) continue;
    const bool unscaled = animator->updateMode == AnimatorUpdateMode::UnscaledTime;
    animator->Advance(unscaled ? animator->GetEngine().time.unscaledDeltaTime : deltaTime);
  }
  std::erase(animators_, nullptr);
}

void AnimationSystem::Register(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
  // Leaves a null instead of erasing, which would shift later animators down and make a running
  // Update() skip one.
  std::replace(animators_.begin(), animators_.end(), &animator, static_cast<Animator*>(nullptr));
}

size_t AnimationSystem::AnimatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a != nullptr; }));
}

}  // namespace engine
