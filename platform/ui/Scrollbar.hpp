#pragma once
#include "platform/Event.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

/// A handle of `size` (a fraction of its track) at `value` (0 to 1) along its parent's rectangle;
/// the scroll position of a ScrollRect, or a pager's. Dragging moves it; a tap beside the handle
/// brings the handle there.
class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  WeakRef<RectTransform> handleRect;
  /// The handle's length as a fraction of the track, 0 to 1.
  float size = 0.2f;
  /// More than 1: the value snaps to that many evenly spaced steps.
  int numberOfSteps = 0;
  /// Raised with the new value whenever it changes, by a drag or from code.
  Event<float> onValueChanged;

  float value() const;
  /// Sets the value and raises onValueChanged when it changes.
  void value(float newValue) { Set(newValue, true); }
  void SetValueWithoutNotify(float newValue) { Set(newValue, false); }

  /// Moves the handle to the value.
  void UpdateVisuals();

  void Start() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;

 private:
  void Set(float newValue, bool sendCallback);
  bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  /// Places the handle's centre, less the grab offset, at the pointer.
  void DragTo(Vector2 point);

  float value_ = 0;
  float grabOffset_ = 0;
};

}  // namespace engine
