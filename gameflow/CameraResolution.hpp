#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"

/// Fits its camera's view into a 9:16 frame of the screen, leaving black bars on the long sides.
class CameraResolution : public engine::Component {
 public:
  /// The part of a `width` x `height` screen the 9:16 picture takes, as viewport fractions.
  static engine::Rect Fit(float width, float height);

  void Awake() override;
  /// Follows a window that was resized.
  void Update() override;

 private:
  void Apply();
  engine::Vector2 fitted_{0, 0};
};
