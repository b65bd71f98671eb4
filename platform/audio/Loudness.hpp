#pragma once
#include <vector>

namespace engine {

/// Loudness of samples as the ear weighs it: the K-weighting of broadcast loudness meters
/// (a high-shelf that favours presence, a high-pass that ignores rumble), in LUFS.
class Loudness {
 public:
  /// Below every real measure; what silence measures.
  static constexpr float SILENCE = -120.0f;

  /// The loudest 400 ms of the samples; a shorter sound counts as that long with silence after it,
  /// so a click measures quieter than a held tone of the same level, as it sounds.
  static float LoudestMomentary(const std::vector<float>& samples, int frequency);
  /// The whole of the samples, for sounds that keep going such as a music loop. Interleaved
  /// channels are weighed alike and averaged, so a stereo clip with the same sound on both sides
  /// measures as that sound alone.
  static float Average(const std::vector<float>& samples, int frequency, int channels = 1);
  /// The samples after the K-weighting filters.
  static std::vector<float> Weighted(const std::vector<float>& samples, int frequency);
};

}  // namespace engine
