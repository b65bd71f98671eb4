#pragma once
#include <string>
#include <vector>

namespace engine {

/// A named sound held in memory as float samples in [-1, 1]: mono, or stereo with the two
/// channels interleaved (left, right, left, ...).
class AudioClip {
 public:
  static constexpr int DEFAULT_FREQUENCY = 44100;

  AudioClip() = default;
  AudioClip(std::string name, std::vector<float> samples, int frequency = DEFAULT_FREQUENCY, int channels = 1);

  std::string name;
  int frequency = DEFAULT_FREQUENCY;  ///< frames per second
  int channels = 1;                   ///< 1 or 2
  std::vector<float> samples;

  /// Number of samples, of every channel.
  int SampleCount() const { return static_cast<int>(samples.size()); }
  /// Number of frames: one sample of each channel.
  int FrameCount() const { return static_cast<int>(samples.size() / static_cast<size_t>(channels > 1 ? channels : 1)); }
  /// Duration in seconds.
  float length() const;
};

}  // namespace engine
