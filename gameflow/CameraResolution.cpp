/*
 * Letterboxes the camera: Awake applies the fit once, and Update applies it again only when the
 * screen size differs from the one last fitted.
 */
#include "gameflow/CameraResolution.hpp"

#include "platform/Engine.hpp"
#include "platform/render/Camera.hpp"

namespace {
constexpr float kPictureAspect = 0.5625f;
}  // namespace

// A screen narrower than the picture gets bars above and below: 1080 x 2400 gives a = 0.8, so the
// view is {0, 0.1, 1, 0.8}.
engine::Rect CameraResolution::Fit(float width, float height) {
  if (width <= 0 || height <= 0) return {0, 0, 1, 1};
  const float a = (width / height) / kPictureAspect;
  if (a < 1) return {0, (1 - a) / 2, 1, a};
  return {(1 - 1 / a) / 2, 0, 1 / a, 1};
}

void CameraResolution::Awake() { Apply(); }

void CameraResolution::Update() {
  const engine::Vector2 screen = GetEngine().screenSize;
  if (screen.x != fitted_.x || screen.y != fitted_.y) Apply();
}

void CameraResolution::Apply() {
  fitted_ = GetEngine().screenSize;
  if (auto* camera = gameObject().GetComponent<engine::Camera>()) {
    camera->rect = Fit(fitted_.x, fitted_.y);
    // The bars outside the picture are cleared to black.
    camera->backgroundColor.a = 1;
  }
}
