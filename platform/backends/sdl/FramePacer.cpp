#include "platform/backends/sdl/FramePacer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

FramePacer::FramePacer(double stepSeconds, int maxStepsPerFrame)
    : step_(stepSeconds > 0 ? stepSeconds : Time::fixedDeltaTime), maxSteps_(std::max(1, maxStepsPerFrame)) {}

int FramePacer::Advance(double elapsedSeconds) {
  // A clock that went backwards or a NaN owes nothing.
  if (!(elapsedSeconds > 0)) return 0;
  owed_ += elapsedSeconds;
  // A hair short of a whole step still counts, or a 60 Hz display would skip a step now and then.
  const double tolerance = step_ * 1e-3;
  const double whole = std::floor((owed_ + tolerance) / step_);
  if (whole >= maxSteps_) {
    owed_ = 0;
    return maxSteps_;
  }
  owed_ = std::max(0.0, owed_ - whole * step_);
  return static_cast<int>(whole);
}

}  // namespace engine
