#pragma once
#include <string>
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

/// A key going down or up, by its name as the keyboard shows it ("1", "F1", "Tab", "Return",
/// "Space", "Escape", "H", "?"); letters are capitals. Repeats of a held key are not events.
struct KeyEvent {
  std::string name;
  bool down = true;
  bool shift = false;
};

/// A turn of the mouse wheel over a point of the picture (normalized, as a pointer's); `lines`
/// is positive away from the player (up) and `sideways` positive to the right.
struct WheelEvent {
  Vector2 position;
  float lines = 0;
  float sideways = 0;
};

/// The buttons of a game controller, laid out as the common twin-stick pad. The left stick
/// arrives as the four directions, and each trigger as a button once it is pulled past half way.
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  Up, Down, Left, Right, LeftTrigger, RightTrigger
};

struct PadEvent {
  PadButton button = PadButton::A;
  bool down = true;
};

/// The names play scripts and logs use for the pad's buttons ("A", "LB", "RT", "Up", ...).
const std::vector<std::string>& PadButtonNames();
/// The button of a name from PadButtonNames(); false for another word.
bool PadButtonByName(const std::string& name, PadButton& button);

/// Input of the current frame, filled by the backend (or a test) before the frame runs.
class Input {
 public:
  void PushPointer(PointerEvent event);
  void PushBackKey() { backKeyDown_ = true; anyKeyDown_ = true; }
  void PushKey() { anyKeyDown_ = true; }
  /// A named key; the back key's own flag is the backend's to raise.
  void PushKey(KeyEvent event);
  void PushWheel(WheelEvent event) { wheel_.push_back(event); }
  void PushPad(PadEvent event);

  const std::vector<PointerEvent>& PointerEvents() const { return events_; }
  const std::vector<KeyEvent>& KeyEvents() const { return keys_; }
  const std::vector<WheelEvent>& WheelEvents() const { return wheel_; }
  const std::vector<PadEvent>& PadEvents() const { return pad_; }
  /// The device's back key (Escape on the desktop) went down this frame and nothing used it yet.
  bool BackKeyDown() const { return backKeyDown_; }
  /// Something (a window that the back key closes) took this frame's back key for itself.
  void UseBackKey() { backKeyDown_ = false; }
  /// Any key or touch went down this frame.
  bool AnyKeyDown() const { return anyKeyDown_; }
  bool PointerHeld() const { return held_; }
  Vector2 PointerPosition() const { return position_; }

  /// Forgets this frame's events; called at the end of a frame.
  void EndFrame();

 private:
  std::vector<PointerEvent> events_;
  std::vector<KeyEvent> keys_;
  std::vector<WheelEvent> wheel_;
  std::vector<PadEvent> pad_;
  bool backKeyDown_ = false;
  bool anyKeyDown_ = false;
  bool held_ = false;
  Vector2 position_;
};

}  // namespace engine
