#include "platform/animation/AnimationSystem.hpp"

namespace engine {

void AnimationSystem::Update(float) {}

}  // namespace engine
