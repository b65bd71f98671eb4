#pragma once
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace engine {

/// A look-ahead peak limiter on an interleaved stereo stream. The gain starts falling a look-ahead
/// before a peak that would pass the ceiling, so no output sample ever does, and it recovers over
/// the release time after it; below the ceiling the sound passes untouched, only delayed by the
/// look-ahead. Both channels share one gain, so the stereo picture holds while it works.
class PeakLimiter {
 public:
  struct Settings {
    float ceilingDb = -1.5f;
    float lookAheadSeconds = 0.003f;
    float releaseSeconds = 0.15f;
    int frequency = 44100;
  };

  PeakLimiter() : PeakLimiter(Settings{}) {}
  explicit PeakLimiter(const Settings& settings);

  /// Limits `interleaved` (left, right, left, ...) in place; the stream goes on across calls.
  void Process(std::vector<float>& interleaved);
  /// Largest magnitude any output sample may have.
  float Ceiling() const { return ceiling_; }
  /// Frames by which the output trails the input.
  size_t Latency() const { return window_ - 1; }
  /// The gain applied to the last output frame, 1 when idle.
  float Gain() const { return lastGain_; }

 private:
  float RequiredGain(float left, float right) const;
  float WindowMinimum(float required);

  float ceiling_;
  double release_;  // share of the way back to full gain covered each frame
  size_t window_;  // look-ahead in frames, the delay line's length plus one
  size_t frame_ = 0;
  // Required gains of the window in rising order, each with the frame it came from: its minimum is
  // at the front.
  std::deque<std::pair<size_t, float>> minima_;
  // Doubles: the release's steps near full gain are finer than a float resolves.
  double envelope_ = 1.0;
  // The envelope's last `window_` values, averaged so the gain moves without steps.
  std::vector<double> recent_;
  double recentSum_;
  std::vector<float> delay_;  // the last `window_ - 1` input frames
  float lastGain_ = 1.0f;
};

}  // namespace engine
