/*
 * Builds a clip from moved-in samples and takes its duration from frames, not samples, so a stereo
 * clip is not counted double.
 */
#include "platform/audio/AudioClip.hpp"

#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency, int channels)
    : name(std::move(name)), frequency(frequency), channels(channels), samples(std::move(samples)) {}

float AudioClip::length() const {
  return frequency > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(frequency) : 0.0f;
}

}  // namespace engine
