/*
 * Keeps a number within limits and mirrors it in the anchors of a fill and a handle. A press or
 * drag becomes a fraction of the track, then a value, and ends in Set, which stores it, moves the
 * visuals and raises the event. The visuals are also recomputed in each Update, so limits or a
 * direction written straight to the fields show up without a call.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

namespace {
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

/// The rectangle a part moves in: its parent's, or the slider's own.
Rect TrackRect(const RectTransform* part, const GameObject& fallback) {
  // A part without a parent falls back to the slider's own rectangle.
  if (part != nullptr && part->gameObject().Parent() != nullptr) {
    return RectTransform::SpaceOf(*part->gameObject().Parent()).CanvasRect();
  }
  return RectTransform::SpaceOf(fallback).CanvasRect();
}
}  // namespace

float Slider::ClampValue(float v) const {
  // The limits may be given in reverse, and std::clamp requires the lower one first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float newValue, bool sendCallback) {
  const float clamped = ClampValue(newValue);
  // Compares against the old value as clamped by the current limits, so it must run before value_
  // is overwritten.
  const bool changed = clamped != value();
  value_ = clamped;
  // The visuals move first, so listeners find the fill and handle already in place.
  UpdateVisuals();
  if (changed && sendCallback) onValueChanged.Invoke(clamped);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero; it reads as 0.
  if (maxValue == minValue) return 0;
  return math::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::normalizedValue(float fraction) { value(math::Lerp(minValue, maxValue, math::Clamp01(fraction))); }

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int axis = Axis();
  if (RectTransform* fill = fillRect.Get()) {
    Image* image = fill->gameObject().GetComponent<Image>();
    if (image != nullptr && image->type == Image::Type::Filled) {
      image->fillAmount = n;
    } else {
      fill->anchorMin = {0, 0};
      fill->anchorMax = {1, 1};
      // A reversed fill grows from the far end: at n = 0.25 it spans 0.75 to 1 along the axis.
      if (Reversed()) {
        SetAxis(fill->anchorMin, axis, 1 - n);
      } else {
        SetAxis(fill->anchorMax, axis, n);
      }
    }
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin = {0, 0};
    handle->anchorMax = {1, 1};
    const float at = Reversed() ? 1 - n : n;
    // Equal anchors on the axis pin the handle to one point; across it, the handle still spans the
    // track.
    SetAxis(handle->anchorMin, axis, at);
    SetAxis(handle->anchorMax, axis, at);
  }
}

void Slider::DragTo(Vector2 point) {
  const RectTransform* part = handleRect.Get() != nullptr ? handleRect.Get() : fillRect.Get();
  const Rect track = TrackRect(part, gameObject());
  // Canvas y grows downward, so the vertical fraction is measured from the bottom: a track at y
  // 100 with height 200 and a pointer at 150 gives (300 - 150) / 200 = 0.75.
  float t = Axis() == 0 ? (track.width > 0 ? (point.x - track.x) / track.width : 0)
                        : (track.height > 0 ? (track.y + track.height - point.y) / track.height : 0);
  if (Reversed()) t = 1 - t;
  normalizedValue(t);
}

void Slider::Start() { UpdateVisuals(); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::Update() {
  UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  // The press alone moves the value, before any drag begins.
  if (IsActiveAndEnabled() && IsInteractable()) DragTo(eventData.position);
}

// Without the threshold, the drag starts on the first move after the press.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(const PointerEventData& eventData) {
  if (IsActiveAndEnabled() && IsInteractable()) DragTo(eventData.position);
}

}  // namespace engine
