#pragma once
#include <vector>

#include "platform/Math.hpp"

namespace engine {

/// A touch or mouse event. The position is in the 9:16 picture, normalized: (0, 0) at the top left,
/// (1, 1) at the bottom right; the backends convert from window pixels.
struct PointerEvent {
  enum class Type { Down, Up, Move };
  Type type = Type::Down;
  Vector2 position;
};

/// Input of the current frame, filled by the backend (or a test) before the frame runs.
class Input {
 public:
  void PushPointer(PointerEvent event);
  void PushBackKey() { backKeyDown_ = true; anyKeyDown_ = true; }
  void PushKey() { anyKeyDown_ = true; }

  const std::vector<PointerEvent>& PointerEvents() const { return events_; }
  /// The device's back key (Escape on the desktop) went down this frame.
  bool BackKeyDown() const { return backKeyDown_; }
  /// Any key or touch went down this frame.
  bool AnyKeyDown() const { return anyKeyDown_; }
  bool PointerHeld() const { return held_; }
  Vector2 PointerPosition() const { return position_; }

  /// Forgets this frame's events; called at the end of a frame.
  void EndFrame();

 private:
  std::vector<PointerEvent> events_;
  bool backKeyDown_ = false;
  bool anyKeyDown_ = false;
  bool held_ = false;
  Vector2 position_;
};

}  // namespace engine
