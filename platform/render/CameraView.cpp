/*
 * Converts between world space, where y grows upward, and the canvas, where y grows downward,
 * using a centre and scale taken at construction; a camera that moves later needs a new view.
 */
#include "platform/render/CameraView.hpp"

#include "platform/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DrawList.hpp"

namespace engine {

namespace {
Vector2 Flat(Vector3 v) { return {v.x, v.y}; }
}  // namespace

CameraView::CameraView(const Camera& camera)
    : CameraView(Flat(camera.gameObject().Position()), camera.orthographicSize) {}

// Size 5 spreads 10 world units over the canvas height; a size of 0 or less gives scale 0, which
// the methods that divide by it check first.
CameraView::CameraView(Vector2 centre, float orthographicSize)
    : centre_(centre), scale_(orthographicSize > 0 ? DrawList::kCanvasHeight / (2 * orthographicSize) : 0) {}

Vector2 CameraView::WorldToCanvas(Vector2 world) const {
  return {DrawList::kCanvasWidth / 2 + (world.x - centre_.x) * scale_,
          DrawList::kCanvasHeight / 2 - (world.y - centre_.y) * scale_};
}

Vector2 CameraView::CanvasToWorld(Vector2 canvas) const {
  if (scale_ == 0) return centre_;
  return {centre_.x + (canvas.x - DrawList::kCanvasWidth / 2) / scale_,
          centre_.y - (canvas.y - DrawList::kCanvasHeight / 2) / scale_};
}

// The rect starts at the lowest x and y, the bottom left in the world.
Rect CameraView::WorldRect() const {
  if (scale_ == 0) return {centre_.x, centre_.y, 0, 0};
  const float width = DrawList::kCanvasWidth / scale_;
  const float height = DrawList::kCanvasHeight / scale_;
  return {centre_.x - width / 2, centre_.y - height / 2, width, height};
}

}  // namespace engine
