#include "platform/audio/AudioSystem.hpp"

namespace engine {

void AudioSystem::Update(float) {}

}  // namespace engine
