#pragma once
#include "platform/Time.hpp"

namespace engine {

/// Turns the real time between shown frames into whole fixed steps, so a window runs the game at
/// the same rate whatever its display refreshes at.
class FramePacer {
 public:
  explicit FramePacer(double stepSeconds = Time::fixedDeltaTime, int maxStepsPerFrame = 5);

  /// The steps owed after `elapsedSeconds` more of real time. A stall longer than the cap (a
  /// dragged window, a debugger) is let go rather than caught up in a burst.
  int Advance(double elapsedSeconds);
  /// Real time until the next step falls due; a loop with nothing to do may sleep this long.
  double UntilNextStep() const { return step_ - owed_; }

 private:
  double step_;
  int maxSteps_;
  double owed_ = 0;
};

}  // namespace engine
