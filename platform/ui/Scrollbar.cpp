/*
 * Turns a value into handle anchors and pointer positions back into a value. Set stores the raw
 * number, and value() clamps and steps it on each read. OnPointerDown fixes grabOffset_, which
 * DragTo uses for the rest of the drag; DragTo then goes through Set, which moves the handle and
 * raises the event.
 */
#include "platform/ui/Scrollbar.hpp"

#include <cmath>

#include "platform/GameObject.hpp"

namespace engine {

namespace {
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

/// Position along the axis in canvas units, growing rightwards or upwards.
float Along(Vector2 point, int axis) { return axis == 0 ? point.x : -point.y; }

/// The track's start and length along the axis, in the units of `Along`.
std::pair<float, float> Track(const Rect& r, int axis) {
  // The vertical track starts at its bottom edge because Along negates y: y 100 with height 300
  // gives start -400.
  return axis == 0 ? std::pair{r.x, r.width} : std::pair{-(r.y + r.height), r.height};
}
}  // namespace

float Scrollbar::value() const {
  float v = math::Clamp01(value_);
  // With 5 steps there are 4 gaps: 0.3 * 4 = 1.2 rounds to 1, giving 0.25.
  if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  return v;
}

void Scrollbar::Set(float newValue, bool sendCallback) {
  const float before = value();
  value_ = newValue;
  const float after = value();
  UpdateVisuals();
  // Compares the values as read, so a drag within one step, or beyond either end, raises nothing.
  if (after != before && sendCallback) onValueChanged.Invoke(after);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.Get();
  if (handle == nullptr) return;
  const float length = math::Clamp01(size);
  const float movement = value() * (1 - length);
  const int axis = Axis();
  handle->anchorMin = {0, 0};
  handle->anchorMax = {1, 1};
  // Size 0.2 and value 0.25 give a movement of 0.2: the handle spans 0.2 to 0.4, or 0.6 to 0.8
  // when reversed.
  SetAxis(handle->anchorMin, axis, Reversed() ? 1 - movement - length : movement);
  SetAxis(handle->anchorMax, axis, Reversed() ? 1 - movement : movement + length);
}

void Scrollbar::DragTo(Vector2 point) {
  RectTransform* handle = handleRect.Get();
  if (handle == nullptr || handle->gameObject().Parent() == nullptr) return;
  const int axis = Axis();
  const auto [start, length] = Track(RectTransform::SpaceOf(*handle->gameObject().Parent()).CanvasRect(), axis);
  const float handleLength = length * math::Clamp01(size);
  const float room = length - handleLength;
  // A handle that fills its track has nowhere to go; the value stays and the division below is
  // avoided.
  if (room <= 0) return;
  // On a track of 100 from 0 with a handle of 20, room is 80, and a pointer at 50 with no grab
  // offset gives (50 - 10) / 80 = 0.5.
  float t = (Along(point, axis) - grabOffset_ - start - handleLength / 2) / room;
  if (Reversed()) t = 1 - t;
  value(math::Clamp01(t));
}

void Scrollbar::Start() { UpdateVisuals(); }

void Scrollbar::Update() {
  // Repeated each frame because size and direction are plain fields that can change without a call
  // to Set.
  UpdateVisuals();
}

void Scrollbar::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  grabOffset_ = 0;
  if (RectTransform* handle = handleRect.Get()) {
    const Rect r = handle->CanvasRect();
    if (r.Contains(eventData.position)) {
      // Remembers how far from the handle's centre it was gripped, so the handle does not jump
      // when the drag starts.
      grabOffset_ = Along(eventData.position, Axis()) - Along({r.x + r.width / 2, r.y + r.height / 2}, Axis());
      return;
    }
  }
  DragTo(eventData.position);
}

// Without the threshold the handle follows from the first small movement.
void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Scrollbar::OnDrag(const PointerEventData& eventData) {
  if (IsActiveAndEnabled() && IsInteractable()) DragTo(eventData.position);
}

}  // namespace engine
