#pragma once
#include "platform/Math.hpp"

namespace engine {

class Camera;

/// What a camera sees: 2 x orthographicSize world units of height, 9/16 of that in width, centred on
/// the camera, mapped onto the 540 x 960 canvas (top-left origin, y down).
class CameraView {
 public:
  /// The view of `camera` at its object's world position.
  explicit CameraView(const Camera& camera);
  CameraView(Vector2 centre, float orthographicSize);

  /// Canvas units per world unit.
  float UnitsToCanvas() const { return scale_; }
  /// A world point in canvas units.
  Vector2 WorldToCanvas(Vector2 world) const;
  /// A canvas point in world units.
  Vector2 CanvasToWorld(Vector2 canvas) const;
  /// The visible part of the world, (x, y) at its bottom left.
  Rect WorldRect() const;

 private:
  Vector2 centre_;
  float scale_;
};

}  // namespace engine
