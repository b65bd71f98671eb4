#include "platform/audio/PeakLimiter.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Close enough to full gain to call it full, so a long quiet spell is bit-exact again.
constexpr double UNITY_SNAP = 0.99999;

}  // namespace

PeakLimiter::PeakLimiter(const Settings& settings)
    : ceiling_(std::pow(10.0f, std::min(0.0f, settings.ceilingDb) / 20.0f)),
      release_(1.0 - std::exp(-1.0 / (std::max(0.001, double(settings.releaseSeconds)) * settings.frequency))),
      window_(std::max<size_t>(1, static_cast<size_t>(settings.lookAheadSeconds * static_cast<float>(settings.frequency)))),
      recent_(window_, 1.0),
      recentSum_(static_cast<double>(window_)),
      delay_((window_ - 1) * 2, 0.0f) {}

float PeakLimiter::RequiredGain(float left, float right) const {
  const float peak = std::max(std::fabs(left), std::fabs(right));
  // A non-finite sample is silenced rather than let through.
  if (!std::isfinite(peak)) return 0.0f;
  return peak > ceiling_ ? ceiling_ / peak : 1.0f;
}

float PeakLimiter::WindowMinimum(float required) {
  while (!minima_.empty() && minima_.back().second >= required) minima_.pop_back();
  minima_.emplace_back(frame_, required);
  while (minima_.front().first + window_ <= frame_) minima_.pop_front();
  return minima_.front().second;
}

// Every gain averaged into frame n's output is at most the required gain of the input frame that
// comes out at n (the window's minimum holds it for the whole window), so nothing passes the
// ceiling; the average turns the fall into a ramp over the look-ahead.
void PeakLimiter::Process(std::vector<float>& interleaved) {
  const size_t frames = interleaved.size() / 2;
  const size_t delayFrames = window_ - 1;
  for (size_t i = 0; i < frames; ++i, ++frame_) {
    float& left = interleaved[i * 2];
    float& right = interleaved[i * 2 + 1];
    const double held = WindowMinimum(RequiredGain(left, right));
    envelope_ = held < envelope_ ? held : envelope_ + (held - envelope_) * release_;
    if (envelope_ > UNITY_SNAP && held >= 1.0) envelope_ = 1.0;
    double& oldest = recent_[frame_ % window_];
    recentSum_ += envelope_ - oldest;
    oldest = envelope_;
    const bool idle = recentSum_ >= static_cast<double>(window_) - 1e-9;
    const float gain = idle ? 1.0f : static_cast<float>(recentSum_ / static_cast<double>(window_));
    lastGain_ = gain;
    float outLeft = left, outRight = right;
    if (delayFrames > 0) {
      const size_t slot = (frame_ % delayFrames) * 2;
      std::swap(outLeft, delay_[slot]);
      std::swap(outRight, delay_[slot + 1]);
    }
    if (!std::isfinite(outLeft) || !std::isfinite(outRight)) outLeft = outRight = 0.0f;
    left = std::clamp(outLeft * gain, -ceiling_, ceiling_);
    right = std::clamp(outRight * gain, -ceiling_, ceiling_);
  }
}

}  // namespace engine
