/*
 * Measures loudness by running samples through two weighting filters and converting the mean
 * square of the result to LUFS. LoudestMomentary slides a window over the weighted energy of a
 * single channel, while Average takes the whole length of each channel in turn. Both end in
 * ToLufs, which keeps silence at a finite floor.
 */
#include "platform/audio/Loudness.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double MOMENTARY_SECONDS = 0.4;
constexpr double STEP_SECONDS = 0.01;
// The meters' offset, so that a full-scale 1 kHz sine reads about -3 LUFS.
constexpr double OFFSET = -0.691;

/// A second-order section in direct form I.
class Biquad {
 public:
  // Dividing by a0 here saves the division on each sample. The filter remembers two inputs and two
  // outputs, so each signal needs a fresh one.
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
  double Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The weighting's two stages, designed for any rate from their analogue corners.
Biquad Shelf(int frequency) {
  const double gain = std::pow(10.0, 3.99984385397 / 20.0);
  // The tangent maps the analogue corner onto the sample rate (the bilinear transform), which
  // holds while the corner lies below half the rate.
  const double k = std::tan(std::numbers::pi * 1681.97445095 / frequency);
  const double q = 0.7071752369554196;
  const double vb = std::pow(gain, 0.4996667741545416);
  return {gain + vb * k / q + k * k, 2.0 * (k * k - gain), gain - vb * k / q + k * k,
          1.0 + k / q + k * k,       2.0 * (k * k - 1.0),  1.0 - k / q + k * k};
}

Biquad HighPass(int frequency) {
  const double k = std::tan(std::numbers::pi * 38.1354709 / frequency);
  const double q = 0.5003270373238773;
  return {1.0, -2.0, 1.0, 1.0 + k / q + k * k, 2.0 * (k * k - 1.0), 1.0 - k / q + k * k};
}

double ToLufs(double meanSquare) {
  // Zero is caught before the logarithm, which would give minus infinity. A mean square of 0.1
  // gives -10.691.
  return meanSquare > 0 ? std::max<double>(Loudness::SILENCE, OFFSET + 10.0 * std::log10(meanSquare)) : Loudness::SILENCE;
}

}  // namespace

std::vector<float> Loudness::Weighted(const std::vector<float>& samples, int frequency) {
  Biquad shelf = Shelf(frequency), highPass = HighPass(frequency);
  std::vector<float> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) out[i] = static_cast<float>(highPass.Process(shelf.Process(samples[i])));
  return out;
}

float Loudness::LoudestMomentary(const std::vector<float>& samples, int frequency) {
  if (samples.empty() || frequency <= 0) return SILENCE;
  const std::vector<float> weighted = Weighted(samples, frequency);
  // The energy between two positions is then one subtraction, so overlapping windows need no new
  // summing.
  std::vector<double> energy(weighted.size() + 1, 0.0);  // running sums of squares
  for (size_t i = 0; i < weighted.size(); ++i) energy[i + 1] = energy[i] + double(weighted[i]) * weighted[i];
  const auto window = static_cast<size_t>(MOMENTARY_SECONDS * frequency);
  const auto step = std::max<size_t>(1, static_cast<size_t>(STEP_SECONDS * frequency));
  double loudest = 0;
  // The test for 0 lets a sound shorter than the window be measured once.
  for (size_t start = 0; start == 0 || start + window <= weighted.size(); start += step) {
    const size_t end = std::min(weighted.size(), start + window);
    // Divided by the full window even when the sound is shorter: a 100 ms tone counts a quarter of
    // its energy, about 6 dB less.
    loudest = std::max(loudest, (energy[end] - energy[start]) / static_cast<double>(window));
  }
  return static_cast<float>(ToLufs(loudest));
}

float Loudness::Average(const std::vector<float>& samples, int frequency, int channels) {
  const auto stride = static_cast<size_t>(std::max(1, channels));
  const size_t frames = samples.size() / stride;
  if (frames == 0 || frequency <= 0) return SILENCE;
  double energy = 0;
  std::vector<float> channel(frames);
  for (size_t c = 0; c < stride; ++c) {
    // The channels are separated first, because the filters' memory would otherwise mix left with
    // right.
    for (size_t i = 0; i < frames; ++i) channel[i] = samples[i * stride + c];
    for (const float s : Weighted(channel, frequency)) energy += double(s) * s;
  }
  return static_cast<float>(ToLufs(energy / static_cast<double>(frames * stride)));
}

}  // namespace engine
