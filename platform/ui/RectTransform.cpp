/*
 * Works out where interface rectangles lie on the canvas. A Space holds an object's rectangle in
 * unscaled units, plus the scale and offset that map those units to the canvas; InParent derives
 * it from the parent's Space. SpaceOf finds the outermost canvas and applies that step from there
 * down to the object, anew on every call, while ChildSpace does a single step for a caller that
 * already has the parent's. Anchors, pivots and offsets count y upward, rectangles downward.
 */
#include "platform/ui/RectTransform.hpp"

#include <vector>

#include "platform/GameObject.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/ui/Canvas.hpp"

namespace engine {

namespace {
Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

bool IsOutermostCanvas(const GameObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  return canvas != nullptr && canvas->IsRootCanvas();
}
}  // namespace

RectTransform::Space RectTransform::Space::Canvas() {
  return {{0, 0, DrawList::kCanvasWidth, DrawList::kCanvasHeight}, {1, 1}, {0, 0}};
}

Vector2 RectTransform::Space::Map(Vector2 point) const {
  return {offset.x + point.x * scale.x, offset.y + point.y * scale.y};
}

Rect RectTransform::Space::MapRect(const Rect& rect) const {
  const Vector2 a = Map({rect.x, rect.y});
  const Vector2 b = Map({rect.x + rect.width, rect.y + rect.height});
  // A negative scale swaps the corners, so the smaller one becomes the origin and the size stays
  // positive.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

RectTransform::Space RectTransform::InParent(const Space& parent) const {
  const Rect& p = parent.local;
  // The anchor box in the parent's units, y down.
  const float left = p.x + anchorMin.x * p.width;
  const float right = p.x + anchorMax.x * p.width;
  // Anchors count from the bottom: in a parent 960 high that starts at 0, an anchor y of 0 gives
  // 960.
  const float bottom = p.y + (1 - anchorMin.y) * p.height;
  const float top = p.y + (1 - anchorMax.y) * p.height;
  // With both anchors at one point this is sizeDelta itself; with stretched anchors, -20 makes the
  // rectangle 20 narrower than the anchor box.
  const float width = right - left + sizeDelta.x;
  const float height = bottom - top + sizeDelta.y;
  const Vector2 pivotPoint{left + pivot.x * (right - left) + anchoredPosition.x,
                           bottom - pivot.y * (bottom - top) - anchoredPosition.y};

  Space space;
  space.local = {pivotPoint.x - pivot.x * width, pivotPoint.y - (1 - pivot.y) * height, width, height};
  // Scaling about the pivot, then the parent's mapping.
  const Vector2 own{gameObject().transform.localScale.x, gameObject().transform.localScale.y};
  space.scale = Scale(parent.scale, own);
  // Keeps the pivot in place: with the pivot at 100, an own scale of 0.5 and an unscaled parent at
  // 0, the offset is 50, and 50 + 100 * 0.5 is 100 again.
  space.offset = parent.offset + Scale(parent.scale, Scale(pivotPoint, {1 - own.x, 1 - own.y}));
  return space;
}

RectTransform::Space RectTransform::ChildSpace(const GameObject& object, const Space& parent) {
  if (IsOutermostCanvas(object)) return Space::Canvas();
  const RectTransform* rect = object.GetComponent<RectTransform>();
  // An object without a RectTransform passes its parent's space on, and its own scale is not
  // applied.
  return rect != nullptr ? rect->InParent(parent) : parent;
}

RectTransform::Space RectTransform::SpaceBelow(const GameObject* object, const GameObject* top) {
  // Without a canvas `top` is null, and the walk ends above the root, which is then laid out in
  // the full canvas.
  if (object == nullptr || object == top) return Space::Canvas();
  const Space parent = SpaceBelow(object->Parent(), top);
  const RectTransform* rect = object->GetComponent<RectTransform>();
  return rect != nullptr ? rect->InParent(parent) : parent;
}

RectTransform::Space RectTransform::SpaceOf(const GameObject& object) {
  // Layout starts at the outermost canvas, the highest object holding one; a canvas inside
  // another is an ordinary node.
  const GameObject* top = nullptr;
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    // No break here: the last match on the way up is the highest canvas.
    if (o->GetComponent<Canvas>() != nullptr) top = o;
  }
  return SpaceBelow(&object, top);
}

Rect RectTransform::CanvasRect() const { return SpaceOf(gameObject()).CanvasRect(); }

Vector2 RectTransform::Size() const {
  const Space space = SpaceOf(gameObject());
  return {space.local.width, space.local.height};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Scale(sizeDelta, pivot); }

void RectTransform::offsetMin(Vector2 value) {
  // Moves the lower left corner and leaves the upper right: with pivot 0.5, size 100 and position
  // 0, changing x from -50 to -30 gives size 80 and position 10, so the right edge stays at 50.
  const Vector2 offset = value - offsetMin();
  sizeDelta = sizeDelta - offset;
  anchoredPosition = anchoredPosition + Scale(offset, {1 - pivot.x, 1 - pivot.y});
}

Vector2 RectTransform::offsetMax() const { return anchoredPosition + Scale(sizeDelta, {1 - pivot.x, 1 - pivot.y}); }

void RectTransform::offsetMax(Vector2 value) {
  const Vector2 offset = value - offsetMax();
  sizeDelta = sizeDelta + offset;
  anchoredPosition = anchoredPosition + Scale(offset, pivot);
}

void RectTransform::SetAnchor(Vector2 anchor) {
  anchorMin = anchor;
  anchorMax = anchor;
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // Each setter keeps the other's corner, so both insets hold; right and top are negated because
  // offsetMax grows outward.
  offsetMin({left, bottom});
  offsetMax({-right, -top});
}

RectTransform& RectTransform::Of(GameObject& object) {
  if (RectTransform* existing = object.GetComponent<RectTransform>()) return *existing;
  return object.AddComponent<RectTransform>();
}

}  // namespace engine
