#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

/// An orthographic camera at its object's position. `orthographicSize` is half the visible height
/// in world units; the visible width follows the 9:16 picture.
class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  /// Fraction of the window the camera draws into, (0, 0) at the bottom left; the screen fit sets it.
  Rect rect{0, 0, 1, 1};
  Color backgroundColor = Color::Black();
  int depth = 0;

  // Cameras keep themselves in the render system's list, so finding the main one walks no scene.
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
