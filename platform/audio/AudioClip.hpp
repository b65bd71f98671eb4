#pragma once
#include <string>
#include <vector>

namespace engine {

/// A named mono sound held in memory as float samples in [-1, 1].
class AudioClip {
 public:
  static constexpr int DEFAULT_FREQUENCY = 44100;

  AudioClip() = default;
  AudioClip(std::string name, std::vector<float> samples, int frequency = DEFAULT_FREQUENCY);

  std::string name;
  int frequency = DEFAULT_FREQUENCY;  ///< samples per second
  std::vector<float> samples;

  /// Number of samples.
  int SampleCount() const { return static_cast<int>(samples.size()); }
  /// Duration in seconds.
  float length() const;
};

}  // namespace engine
