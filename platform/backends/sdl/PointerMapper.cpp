/*
 * Scales window points to the picture's rectangle from Letterbox, giving 0 to 1 across the picture
 * and values beyond that on the bars. Map adds the one piece of state, whether a press is under
 * way, to decide which events outside the picture still count.
 */
#include "platform/backends/sdl/PointerMapper.hpp"

#include "platform/backends/sdl/Letterbox.hpp"

namespace engine {

namespace {
Vector2 Unclamped(Vector2 windowPoint, Vector2 windowSize) {
  const Rect fit = Letterbox::FitPicture(windowSize.x, windowSize.y);
  // FitPicture measures y from the bottom, window points from the top, so the offset is the space
  // above the picture.
  const float top = 1 - fit.y - fit.height;
  // In a 900 x 800 window the picture starts at 0.25 and is 0.5 wide, so x = 450 gives 0.5 and x =
  // 0 gives -0.5.
  return {(windowPoint.x / windowSize.x - fit.x) / fit.width, (windowPoint.y / windowSize.y - top) / fit.height};
}

bool Inside(Vector2 p) { return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1; }
}  // namespace

std::optional<Vector2> PointerMapper::ToPicture(Vector2 windowPoint, Vector2 windowSize) {
  if (windowSize.x <= 0 || windowSize.y <= 0) return std::nullopt;
  const Vector2 p = Unclamped(windowPoint, windowSize);
  if (!Inside(p)) return std::nullopt;
  return p;
}

Vector2 PointerMapper::ToWindow(Vector2 picturePoint, Vector2 windowSize) {
  const Rect fit = Letterbox::FitPicture(windowSize.x, windowSize.y);
  const float top = 1 - fit.y - fit.height;
  return {(fit.x + picturePoint.x * fit.width) * windowSize.x, (top + picturePoint.y * fit.height) * windowSize.y};
}

std::optional<PointerEvent> PointerMapper::Map(PointerEvent::Type type, Vector2 windowPoint, Vector2 windowSize) {
  if (windowSize.x <= 0 || windowSize.y <= 0) return std::nullopt;
  const Vector2 p = Unclamped(windowPoint, windowSize);
  const Vector2 clamped{math::Clamp01(p.x), math::Clamp01(p.y)};
  switch (type) {
    case PointerEvent::Type::Down:
      if (!Inside(p)) return std::nullopt;
      // Set only for a press that is passed on, so a press on the bars alone leaves no release
      // owed.
      pressed_ = true;
      return PointerEvent{type, p};
    case PointerEvent::Type::Up:
      // A release is owed to every press the game saw, or a button stays held down.
      if (!pressed_) return std::nullopt;
      pressed_ = false;
      return PointerEvent{type, clamped};
    case PointerEvent::Type::Move:
      if (!pressed_ && !Inside(p)) return std::nullopt;
      return PointerEvent{type, clamped};
  }
  return std::nullopt;
}

}  // namespace engine
