#pragma once
#include <optional>

#include "platform/Input.hpp"
#include "platform/Math.hpp"

namespace engine {

/// Turns mouse events in window coordinates into touches on the normalized 9:16 picture.
class PointerMapper {
 public:
  /// The picture point, (0, 0) top left to (1, 1) bottom right, under `windowPoint`; nothing on the bars.
  static std::optional<Vector2> ToPicture(Vector2 windowPoint, Vector2 windowSize);

  /// The window point over a picture point; the inverse of `ToPicture`.
  static Vector2 ToWindow(Vector2 picturePoint, Vector2 windowSize);
  /// The point a mouse event at a whole pixel stands for: its centre, so the last column of the
  /// picture is still inside it.
  static Vector2 PixelCentre(int x, int y) { return {x + 0.5f, y + 0.5f}; }

  /// The touch a mouse event becomes, or nothing: presses and hovering on the bars are dropped, but
  /// a press that began on the picture keeps its moves and its release, clamped to the picture.
  std::optional<PointerEvent> Map(PointerEvent::Type type, Vector2 windowPoint, Vector2 windowSize);

  /// A press is under way.
  bool Pressed() const { return pressed_; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
