#include "platform/tween/TweenManager.hpp"

namespace engine {

void TweenManager::Update(float, float) {}

}  // namespace engine
